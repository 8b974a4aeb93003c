// The five property readers: accepted types, conversions and what a failure leaves behind.
#include <cstring>

#include "diag_test.h"

namespace {

class PropertyReaderTest : public ::testing::Test {
  protected:
    // A container over a node holding the single property `value` as "p".
    IDxDiagContainer* Holding(DxDiagValue value) {
        // Each call sets "p" on the same node, so one test can try several values in turn.
        node_->Set(u"p", std::move(value));
        // EXPECT and not ASSERT, because ASSERT returns without a value and works only in void
        // functions.
        EXPECT_EQ(CreateDxDiagContainer(node_, node_.get(), container_.Put()), S_OK);
        // A borrowed pointer: container_ keeps the reference, so the result must not be released
        // by the caller or used after container_ is reset or given another container.
        return container_.Get();
    }

    std::shared_ptr<DxDiagNode> node_ = std::make_shared<DxDiagNode>();
    ComPtr<IDxDiagContainer> container_;
};

struct TextCase {
    const char* label;
    std::u16string text;
    // Passed to the reader as the size of the destination. It must not exceed the 16 bytes of the
    // buffer in ConvertsAndCuts.
    DWORD capacity;
    std::string expected;
};

class TextConversionTest : public PropertyReaderTest,
                           public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextConversionTest, ConvertsAndCuts) {
    const TextCase& c = GetParam();
    char buffer[16];
    // The fill makes every byte the reader writes visible, the terminator included. Without a
    // terminator the text would run on into the x characters and not match.
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_EQ(
        DiagInfo::GetStringProperty(Holding(DxDiagValue::Text(c.text)), u"p", buffer, c.capacity),
        S_OK);
    EXPECT_EQ(std::string(buffer), c.expected);
    // Nothing is written past the capacity.
    for (std::size_t i = c.capacity; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], 'x');
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextConversionTest,
    ::testing::Values(TextCase{"CapacityLessOneArrivesWhole", u"abcdefg", 8, "abcdefg"},
                      TextCase{"CapacityCharactersAreCut", u"abcdefgh", 8, "abcdefg"},
                      TextCase{"LongerTextIsCut", u"abcdefghijklmnop", 8, "abcdefg"},
                      TextCase{"EndsBeforeCharacterAbove255", u"ab\u0100cd", 8, "ab"},
                      TextCase{"CharactersUpTo255AreBytes", u"a\u00e9\u00ff", 8, "a\xe9\xff"},
                      TextCase{"EmbeddedZeroEndsText", std::u16string(u"ab\0cd", 5), 8, "ab"},
                      TextCase{"CapacityOneGivesEmpty", u"abc", 1, ""},
                      TextCase{"Empty", u"", 8, ""}),
    [](const auto& info) { return info.param.label; });

TEST_F(PropertyReaderTest, NullTextIsEmpty) {
    // Starts with old content, so the empty result proves that the reader wrote a terminator.
    char buffer[8] = "old";
    ASSERT_EQ(DiagInfo::GetStringProperty(Holding(DxDiagValue::NullText()), u"p", buffer, 8), S_OK);
    EXPECT_STREQ(buffer, "");
}

TEST_F(PropertyReaderTest, BooleanIsOneForAnyNonzeroValue) {
    struct {
        VARIANT_BOOL raw;
        BOOL expected;
    } cases[] = {{VARIANT_TRUE, 1}, {VARIANT_FALSE, 0}, {1, 1}, {0x4000, 1}};
    // VARIANT_TRUE is -1, but 1 and 0x4000 count as true as well, and each of them must be stored
    // as exactly 1.
    for (const auto& c : cases) {
        // 7 is neither of the possible results, so a flag that was not written is noticed.
        BOOL flag = 7;
        ASSERT_EQ(DiagInfo::GetBoolProperty(Holding(DxDiagValue::RawBool(c.raw)), u"p", &flag),
                  S_OK);
        EXPECT_EQ(flag, c.expected) << c.raw;
    }
}

TEST_F(PropertyReaderTest, NumbersArriveWhole) {
    DWORD u = 0;
    // All 32 bits are set, so a detour through a signed or narrower type would show. The negative
    // number below does the same for the signed reader.
    ASSERT_EQ(DiagInfo::GetUIntProperty(Holding(DxDiagValue::UInt(0xFFFFFFFFu)), u"p", &u), S_OK);
    EXPECT_EQ(u, 0xFFFFFFFFu);
    LONG i = 0;
    ASSERT_EQ(DiagInfo::GetIntProperty(Holding(DxDiagValue::Int(-123456)), u"p", &i), S_OK);
    EXPECT_EQ(i, -123456);
}

struct NumberCase {
    const char* label;
    std::u16string text;
    ULONGLONG expected;
};

class UInt64ParseTest : public PropertyReaderTest,
                        public ::testing::WithParamInterface<NumberCase> {};

TEST_P(UInt64ParseTest, Parses) {
    // No case expects 99, so the cases with the result 0 prove that the reader stored a zero and
    // did not just leave the variable alone.
    ULONGLONG value = 99;
    ASSERT_EQ(
        DiagInfo::GetUInt64Property(Holding(DxDiagValue::Text(GetParam().text)), u"p", &value),
        S_OK);
    EXPECT_EQ(value, GetParam().expected);
}

// The digits are gathered modulo 2^64 and a minus sign negates the result: " -5" gives 2^64 - 5,
// and 18446744073709551617, which is 2^64 + 1, gives 1. Leading white space and one sign are
// accepted, and the first character that is no digit ends the number, so "--5" is 0. Decimal
// digits of other scripts count by their value and may be mixed with ASCII ones. Text without a
// number is no error.
INSTANTIATE_TEST_SUITE_P(
    Texts, UInt64ParseTest,
    ::testing::Values(NumberCase{"BlankMinusFive", u" -5", 0xFFFFFFFFFFFFFFFBull},
                      NumberCase{"NoDigits", u"abc", 0}, NumberCase{"SignOnly", u"-", 0},
                      NumberCase{"Empty", u"", 0}, NumberCase{"PlusSign", u"+42", 42},
                      NumberCase{"StopsAtNonDigit", u"12ab3", 12},
                      NumberCase{"LeadingWhiteSpace", u"\t\n 7", 7},
                      NumberCase{"AboveFourGiga", u"17179869184", 17179869184ull},
                      NumberCase{"WrapsModulo2To64", u"18446744073709551617", 1},
                      NumberCase{"FullWidthDigits", u"\uff11\uff12\uff13", 123},
                      NumberCase{"ArabicIndicDigits", u"\u0664\u0662", 42},
                      NumberCase{"DevanagariAndAsciiMixed",
                                 u"\u0969"
                                 u"1",
                                 31},
                      NumberCase{"SecondSignIsNoDigit", u"--5", 0}),
    [](const auto& info) { return info.param.label; });

TEST_F(PropertyReaderTest, NullTextParsesAsZero) {
    ULONGLONG value = 99;
    ASSERT_EQ(DiagInfo::GetUInt64Property(Holding(DxDiagValue::NullText()), u"p", &value), S_OK);
    EXPECT_EQ(value, 0u);
}

// Every reader refuses every type but its own and leaves its destination as it was.
TEST_F(PropertyReaderTest, WrongTypeIsInvalidArgAndLeavesDestination) {
    // One value for each type. Text serves two readers, the string one and the 64-bit one, so it
    // is "5", which both of them accept.
    const DxDiagValue values[] = {DxDiagValue::Text(u"5"), DxDiagValue::UInt(5),
                                  DxDiagValue::Int(5), DxDiagValue::Bool(true)};
    for (const DxDiagValue& value : values) {
        IDxDiagContainer* c = Holding(value);
        const VARTYPE type = value.Type();
        // Each destination starts with a recognizable value that differs from the 5 or 1 a
        // successful read would store.
        char text[8] = "keep";
        DWORD u = 11;
        LONG i = 12;
        BOOL b = 13;
        ULONGLONG q = 14;
        // The type decides alone: a signed 5 is refused by the unsigned reader and the other way
        // round, although the number would fit.
        EXPECT_EQ(DiagInfo::GetStringProperty(c, u"p", text, 8),
                  type == VT_BSTR ? S_OK : E_INVALIDARG);
        EXPECT_EQ(DiagInfo::GetUIntProperty(c, u"p", &u), type == VT_UI4 ? S_OK : E_INVALIDARG);
        EXPECT_EQ(DiagInfo::GetIntProperty(c, u"p", &i), type == VT_I4 ? S_OK : E_INVALIDARG);
        EXPECT_EQ(DiagInfo::GetBoolProperty(c, u"p", &b), type == VT_BOOL ? S_OK : E_INVALIDARG);
        EXPECT_EQ(DiagInfo::GetUInt64Property(c, u"p", &q), type == VT_BSTR ? S_OK : E_INVALIDARG);
        // The destinations are checked only for readers that had to refuse; the one that matched
        // has rightly overwritten its own.
        if (type != VT_BSTR) {
            EXPECT_STREQ(text, "keep");
        }
        if (type != VT_UI4) {
            EXPECT_EQ(u, 11u);
        }
        if (type != VT_I4) {
            EXPECT_EQ(i, 12);
        }
        if (type != VT_BOOL) {
            EXPECT_EQ(b, 13);
        }
        if (type != VT_BSTR) {
            EXPECT_EQ(q, 14u);
        }
        // Releases this round's container, after which `c` must not be used.
        container_.Reset();
    }
}

TEST_F(PropertyReaderTest, MissingPropertyPassesProviderErrorAndLeavesDestination) {
    // The container is valid and holds "p", so the calls below can fail only because the name
    // "absent" is unknown to it.
    IDxDiagContainer* c = Holding(DxDiagValue::UInt(1));
    char text[8] = "keep";
    DWORD u = 11;
    // A missing property is kept apart from one of the wrong type: the provider's code arrives as
    // it is and does not become E_INVALIDARG.
    EXPECT_EQ(DiagInfo::GetStringProperty(c, u"absent", text, 8), E_NOT_FOUND);
    EXPECT_EQ(DiagInfo::GetUIntProperty(c, u"absent", &u), E_NOT_FOUND);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(u, 11u);
}

TEST_F(PropertyReaderTest, ZeroCapacityIsRefusedWithoutWriting) {
    char text[2] = "k";
    // With a capacity of 0 there is no room even for the terminator, so the call is refused,
    // whereas a capacity of 1 is accepted and gives the empty text.
    EXPECT_EQ(DiagInfo::GetStringProperty(Holding(DxDiagValue::Text(u"abc")), u"p", text, 0),
              E_INVALIDARG);
    // The text is not empty beforehand, so even a lone terminator written to the first byte would
    // be noticed.
    EXPECT_STREQ(text, "k");
}

}  // namespace
