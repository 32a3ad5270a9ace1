/* Loads libDeviceIdent.so by the path given, as an outside program does: checks that it exports
 * exactly its five functions, calls them, releases the identifier with free() and prints it. */
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

static const char *const kExports[] = {"vsk_get_udid", "Udid", "Vsk_MDString", "pdid", "qdid"};
enum { kExportCount = sizeof kExports / sizeof kExports[0] };

/* The defined global symbols of the file's dynamic symbol table must be the five exports. */
static int checkExportTable(const char *path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        fprintf(stderr, "cannot open %s\n", path);
        return 0;
    }
    const unsigned char *file = mmap(NULL, (size_t)info.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (file == MAP_FAILED || (size_t)info.st_size < sizeof(Elf64_Ehdr)
        || memcmp(file, ELFMAG, SELFMAG) != 0 || file[EI_CLASS] != ELFCLASS64) {
        fprintf(stderr, "%s is not a 64-bit ELF file\n", path);
        return 0;
    }
    const Elf64_Ehdr *header = (const Elf64_Ehdr *)file;
    const Elf64_Shdr *sections = (const Elf64_Shdr *)(file + header->e_shoff);
    int found[kExportCount] = {0};
    int ok = 1;
    for (int s = 0; s < header->e_shnum; ++s) {
        if (sections[s].sh_type != SHT_DYNSYM)
            continue;
        const Elf64_Sym *symbols = (const Elf64_Sym *)(file + sections[s].sh_offset);
        const char *names = (const char *)(file + sections[sections[s].sh_link].sh_offset);
        const size_t count = sections[s].sh_size / sizeof(Elf64_Sym);
        for (size_t i = 1; i < count; ++i) {
            const int binding = ELF64_ST_BIND(symbols[i].st_info);
            if (symbols[i].st_shndx == SHN_UNDEF || binding == STB_LOCAL)
                continue;
            const char *name = names + symbols[i].st_name;
            int known = 0;
            for (int e = 0; e < kExportCount; ++e) {
                if (strcmp(name, kExports[e]) == 0) {
                    known = 1;
                    ++found[e];
                }
            }
            if (!known) {
                fprintf(stderr, "unexpected export: %s\n", name);
                ok = 0;
            }
        }
    }
    for (int e = 0; e < kExportCount; ++e) {
        if (found[e] != 1) {
            fprintf(stderr, "export %s found %d times\n", kExports[e], found[e]);
            ok = 0;
        }
    }
    munmap((void *)file, (size_t)info.st_size);
    return ok;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <libDeviceIdent.so>\n", argv[0]);
        return 2;
    }
    if (!checkExportTable(argv[1]))
        return 1;
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    char *(*getUdid)(void) = (char *(*)(void))dlsym(library, "vsk_get_udid");
    const char *(*udid)(void) = (const char *(*)(void))dlsym(library, "Udid");
    const char *(*digest)(const char *) = (const char *(*)(const char *))dlsym(library, "Vsk_MDString");
    int (*pdid)(int) = (int (*)(int))dlsym(library, "pdid");
    int (*qdid)(int) = (int (*)(int))dlsym(library, "qdid");
    if (!getUdid || !udid || !digest || !pdid || !qdid) {
        fprintf(stderr, "a symbol is missing\n");
        return 1;
    }
    if (strcmp(udid(), "udid") != 0 || strcmp(digest("abc"), "900150983CD24FB0D6963F7D28E17F72") != 0
        || pdid(-7) != -7 || qdid(-7) != -7) {
        fprintf(stderr, "an export answered wrongly\n");
        return 1;
    }
    char *identifier = getUdid();
    if (!identifier || strlen(identifier) != 32
        || strspn(identifier, "0123456789ABCDEF") != 32) {
        fprintf(stderr, "bad identifier\n");
        return 1;
    }
    printf("%s\n", identifier);
    free(identifier);
    dlclose(library);
    return 0;
}
