/* A game's callback object made by hand in C: a pointer to a table of thirty functions, as the
   callback class's objects are laid out under the Itanium C++ ABI. Each function records its
   index and its arguments. */
#ifndef SLOT_TABLE_GAME_H
#define SLOT_TABLE_GAME_H

#ifdef __cplusplus
extern "C" {
#endif

#define SLOT_TABLE_SIZE 30

/* A slot's calls: how many, the first text of the first one, and the last one's numbers (ints,
   flags and pointers as integers, in order) and texts (in order; "(null)" for a null text). */
struct SlotTableCall
{
    int count;
    char first_text[64];
    int number_count;
    long long numbers[4];
    int text_count;
    char texts[3][64];
};

/* The object, usable as a Tolv::ApiCallBack pointer. */
void *slot_table_game(void);
const struct SlotTableCall *slot_table_call(int slot);
/* How many of the slot's first sixteen calls had `first_text` as their first text. */
int slot_table_calls_starting_with(int slot, const char *first_text);
void slot_table_forget(void);

#ifdef __cplusplus
}
#endif

#endif
