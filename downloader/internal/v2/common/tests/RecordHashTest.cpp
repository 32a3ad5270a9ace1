#include "RecordHash.h"

#include "Checksum.h"

#include <gtest/gtest.h>

namespace fetchrelay::common {
namespace {

#define SIMPLE_FIELDS(F, L)                                                                       \
    F(std::string, Name)                                                                          \
    F(std::int64_t, Size)                                                                         \
    L(std::string, Hash)
struct Simple
{
    FR_RECORD(Simple, SIMPLE_FIELDS)
};

TEST(CalculateReflectHash, FieldsInNameOrderWithoutTheLeftOutOne)
{
    Simple s;
    s.Name = "ab";
    s.Size = 3;
    s.Hash = "x";
    EXPECT_EQ(CalculateReflectHash(s), CalcXXHash("NameabSize3"));
    const std::string before = CalculateReflectHash(s);
    s.Hash = "changed";
    EXPECT_EQ(CalculateReflectHash(s), before);
    EXPECT_EQ(CalculateReflectHash(&s), before);
    const Simple *none = nullptr;
    EXPECT_EQ(CalculateReflectHash(none), CalcXXHash(""));
}

using FlagMap = std::map<std::string, bool>;
using NameMap = std::map<std::int32_t, std::string>;
#define NESTED_FIELDS(F, L)                                                                       \
    F(FlagMap, Flags)                                                                             \
    F(NameMap, ById)                                                                              \
    F(std::shared_ptr<Simple>, Ptr)                                                               \
    F(std::vector<std::int32_t>, List)                                                            \
    F(double, Ratio)
struct Nested
{
    FR_RECORD(Nested, NESTED_FIELDS)
};

TEST(CalculateReflectHash, MapsPointersListsAndNumbers)
{
    Nested n;
    n.Flags = {{"b", true}, {"a", false}};
    n.ById = {{9, "nine"}, {10, "ten"}};
    n.Ratio = 0.5;
    // A null pointer and an empty list contribute only their names.
    EXPECT_EQ(CalculateReflectHash(n),
              CalcXXHash("ById10ten9nineFlagsafalsebtrueListPtrRatio0.5"));
    n.Ptr = std::make_shared<Simple>();
    n.Ptr->Name = "q";
    n.List = {-1, 2};
    EXPECT_EQ(CalculateReflectHash(n),
              CalcXXHash("ById10ten9nineFlagsafalsebtrueList-12PtrNameqSize0Ratio0.5"));
}

TEST(FormatFloat, ShortestDigitsAndExponentForm)
{
    struct Case
    {
        double value;
        const char *text;
    } cases[] = {{0.5, "0.5"},       {1e6, "1e+06"},   {123456, "123456"},
                 {1e-5, "1e-05"},    {0.0001, "0.0001"}, {-2.25, "-2.25"},
                 {1.5e300, "1.5e+300"}, {0, "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatFloat(c.value), c.text);
    }
}

#define TYPE_A_FIELDS(F, L)                                                                       \
    F(std::string, Name)                                                                          \
    F(std::int64_t, Size)
struct TypeA
{
    FR_RECORD(TypeA, TYPE_A_FIELDS)
};
#define TYPE_RENAMED_FIELDS(F, L)                                                                 \
    F(std::string, Name)                                                                          \
    F(std::int64_t, Length)
struct TypeRenamed
{
    FR_RECORD(TypeRenamed, TYPE_RENAMED_FIELDS)
};
#define TYPE_NARROW_FIELDS(F, L)                                                                  \
    F(std::string, Name)                                                                          \
    F(std::int32_t, Size)
struct TypeNarrow
{
    FR_RECORD(TypeNarrow, TYPE_NARROW_FIELDS)
};
#define TYPE_LIST_FIELDS(F, L) F(std::vector<std::int32_t>, Items) L(std::string, Hash)
struct TypeList
{
    FR_RECORD(TypeList, TYPE_LIST_FIELDS)
};
#define TYPE_LIST2_FIELDS(F, L) F(std::vector<std::string>, Items) L(std::string, Hash)
struct TypeList2
{
    FR_RECORD(TypeList2, TYPE_LIST2_FIELDS)
};

TEST(CalculateTypeReflectHash, NamesAndKindsButNotElementTypes)
{
    EXPECT_EQ(CalculateTypeReflectHash<TypeA>(), CalcXXHash(std::string("Name\x18Size\x06")));
    EXPECT_NE(CalculateTypeReflectHash<TypeA>(), CalculateTypeReflectHash<TypeRenamed>());
    EXPECT_NE(CalculateTypeReflectHash<TypeA>(), CalculateTypeReflectHash<TypeNarrow>());
    EXPECT_EQ(CalculateTypeReflectHash<TypeList>(), CalculateTypeReflectHash<TypeList2>());
    // Left-out fields still count for the type.
    EXPECT_EQ(CalculateTypeReflectHash<TypeList>(), CalcXXHash(std::string("Hash\x18Items\x17")));
}

} // namespace
} // namespace fetchrelay::common
