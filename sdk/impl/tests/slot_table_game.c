/* The hand-made callback object of slot_table_game.h. */
#include "slot_table_game.h"

#include <stdbool.h>
#include <stdint.h>
#include <string.h>

#define KEPT_FIRST_TEXTS 16

static struct SlotTableCall g_calls[SLOT_TABLE_SIZE];
static struct SlotTableCall *g_current;
/* The first text of each of a slot's first calls. */
static char g_firstTexts[SLOT_TABLE_SIZE][KEPT_FIRST_TEXTS][64];

static void begin(int slot)
{
    struct SlotTableCall *call = &g_calls[slot];
    const int count = call->count;
    char first[sizeof call->first_text];
    memcpy(first, call->first_text, sizeof first);
    memset(call, 0, sizeof *call);
    memcpy(call->first_text, first, sizeof first);
    call->count = count + 1;
    g_current = call;
}

static void number(long long value)
{
    g_current->numbers[g_current->number_count++] = value;
}

static void text(const char *value)
{
    const char *shown = value ? value : "(null)";
    strncpy(g_current->texts[g_current->text_count], shown, sizeof g_current->texts[0] - 1);
    if (g_current->text_count == 0) {
        if (g_current->count == 1)
            strncpy(g_current->first_text, shown, sizeof g_current->first_text - 1);
        if (g_current->count <= KEPT_FIRST_TEXTS)
            strncpy(g_firstTexts[g_current - g_calls][g_current->count - 1], shown,
                    sizeof g_firstTexts[0][0] - 1);
    }
    ++g_current->text_count;
}

static void slot0(void *self)
{
    (void)self;
    begin(0);
}

static void slot1(void *self, int a0, const void *a1)
{
    (void)self;
    begin(1);
    number((long long)a0);
    number((long long)(intptr_t)a1);
}

static void slot2(void *self, const char *a0)
{
    (void)self;
    begin(2);
    text(a0);
}

static void slot3(void *self, int a0, const void *a1)
{
    (void)self;
    begin(3);
    number((long long)a0);
    number((long long)(intptr_t)a1);
}

static void slot4(void *self, int a0)
{
    (void)self;
    begin(4);
    number((long long)a0);
}

static void slot5(void *self, int a0, const char *a1, const char *a2)
{
    (void)self;
    begin(5);
    number((long long)a0);
    text(a1);
    text(a2);
}

static void slot6(void *self, int a0, const char *a1, const char *a2)
{
    (void)self;
    begin(6);
    number((long long)a0);
    text(a1);
    text(a2);
}

static void slot7(void *self, int a0)
{
    (void)self;
    begin(7);
    number((long long)a0);
}

static void slot8(void *self)
{
    (void)self;
    begin(8);
}

static void slot9(void *self)
{
    (void)self;
    begin(9);
}

static void slot10(void *self, bool a0, int a1)
{
    (void)self;
    begin(10);
    number((long long)a0);
    number((long long)a1);
}

static void slot11(void *self)
{
    (void)self;
    begin(11);
}

static void slot12(void *self, bool a0, int a1)
{
    (void)self;
    begin(12);
    number((long long)a0);
    number((long long)a1);
}

static void slot13(void *self, int a0, int a1)
{
    (void)self;
    begin(13);
    number((long long)a0);
    number((long long)a1);
}

static void slot14(void *self, const char *a0)
{
    (void)self;
    begin(14);
    text(a0);
}

static void slot15(void *self, int a0)
{
    (void)self;
    begin(15);
    number((long long)a0);
}

static void slot16(void *self, bool a0, const char *a1)
{
    (void)self;
    begin(16);
    number((long long)a0);
    text(a1);
}

static void slot17(void *self)
{
    (void)self;
    begin(17);
}

static void slot18(void *self, int a0, const char *a1)
{
    (void)self;
    begin(18);
    number((long long)a0);
    text(a1);
}

static void slot19(void *self, int a0, int a1, const char *a2, bool a3)
{
    (void)self;
    begin(19);
    number((long long)a0);
    number((long long)a1);
    text(a2);
    number((long long)a3);
}

static void slot20(void *self, int a0, int a1, const char *a2)
{
    (void)self;
    begin(20);
    number((long long)a0);
    number((long long)a1);
    text(a2);
}

static void slot21(void *self, int a0, const char *a1)
{
    (void)self;
    begin(21);
    number((long long)a0);
    text(a1);
}

static void slot22(void *self, int a0, const char *a1)
{
    (void)self;
    begin(22);
    number((long long)a0);
    text(a1);
}

static void slot23(void *self, int a0, const char *a1)
{
    (void)self;
    begin(23);
    number((long long)a0);
    text(a1);
}

static void slot24(void *self, int a0)
{
    (void)self;
    begin(24);
    number((long long)a0);
}

static void slot25(void *self, const char *a0, const char *a1, bool a2, bool a3)
{
    (void)self;
    begin(25);
    text(a0);
    text(a1);
    number((long long)a2);
    number((long long)a3);
}

static void slot26(void *self, const char *a0, const char *a1)
{
    (void)self;
    begin(26);
    text(a0);
    text(a1);
}

static void slot27(void *self, int a0, const char *a1)
{
    (void)self;
    begin(27);
    number((long long)a0);
    text(a1);
}

static void slot28(void *self, int a0, int a1, const char *a2)
{
    (void)self;
    begin(28);
    number((long long)a0);
    number((long long)a1);
    text(a2);
}

static void slot29(void *self, const char *a0, const void *a1, unsigned a2)
{
    (void)self;
    begin(29);
    text(a0);
    number((long long)(intptr_t)a1);
    number((long long)a2);
}

/* The slots in their order; the object is a pointer to it. */
static void (*const g_table[SLOT_TABLE_SIZE])(void) = {
    (void (*)(void))slot0,  (void (*)(void))slot1,  (void (*)(void))slot2,  (void (*)(void))slot3,
    (void (*)(void))slot4,  (void (*)(void))slot5,  (void (*)(void))slot6,  (void (*)(void))slot7,
    (void (*)(void))slot8,  (void (*)(void))slot9,  (void (*)(void))slot10, (void (*)(void))slot11,
    (void (*)(void))slot12, (void (*)(void))slot13, (void (*)(void))slot14, (void (*)(void))slot15,
    (void (*)(void))slot16, (void (*)(void))slot17, (void (*)(void))slot18, (void (*)(void))slot19,
    (void (*)(void))slot20, (void (*)(void))slot21, (void (*)(void))slot22, (void (*)(void))slot23,
    (void (*)(void))slot24, (void (*)(void))slot25, (void (*)(void))slot26, (void (*)(void))slot27,
    (void (*)(void))slot28, (void (*)(void))slot29,
};

static struct
{
    void (*const *table)(void);
} g_game = {g_table};

void *slot_table_game(void)
{
    return &g_game;
}

const struct SlotTableCall *slot_table_call(int slot)
{
    return &g_calls[slot];
}

int slot_table_calls_starting_with(int slot, const char *first_text)
{
    const int kept = g_calls[slot].count < KEPT_FIRST_TEXTS ? g_calls[slot].count : KEPT_FIRST_TEXTS;
    int count = 0;
    for (int i = 0; i < kept; ++i)
        count += strcmp(g_firstTexts[slot][i], first_text) == 0;
    return count;
}

void slot_table_forget(void)
{
    memset(g_calls, 0, sizeof g_calls);
    memset(g_firstTexts, 0, sizeof g_firstTexts);
}
