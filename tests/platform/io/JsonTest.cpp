#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/io/Json.h"

namespace ty {
namespace {

using nlohmann::ordered_json;

// Floats are compared by bits because == treats -0.0f and 0.0f as equal and would hide a lost
// sign.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// What a reader of our files gets: nlohmann's double, narrowed.
float ReadBack(const std::string& text) {
    // A failed parse is reported here, and NaN is returned so that the caller's bit comparison
    // fails too.
    auto j = ParseJson(text);
    EXPECT_TRUE(j && j->is_number()) << text;
    return j ? static_cast<float>(j->get<double>()) : std::nanf("");
}

TEST(Json, FloatTextIsShortestAndReadsBackToTheSameBits) {
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {-2.5f, "-2.5"},
        {1.0f, "1.0"},
        {-0.0f, "-0.0"},
        {1e-45f, "1e-45"},  // smallest subnormal
        {FLT_MIN, "1.1754944e-38"},
        {FLT_MAX, "3.4028235e+38"},
        {16777217.0f, "16777216.0"},  // not a float; rounds to 2^24
        {1e10f, "1e+10"},
        {123456.79f, "123456.79"},
        // Shortest float text lands on the neighbour when read as a double first.
        {7.038531e-26f, "7.0385307e-26"},
        {-7.038531e-26f, "-7.0385307e-26"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FloatToJsonText(value), text);
        // Reads the text by way of double, where rounding happens twice; the next line reads it
        // straight as float. Both must reach the same value, which is why 7.038531e-26f needs one
        // digit more than its shortest float text.
        EXPECT_EQ(Bits(ReadBack(FloatToJsonText(value))), Bits(value));
        EXPECT_EQ(Bits(std::strtof(text, nullptr)), Bits(value));
    }
}

TEST(Json, RandomFloatsRoundTripThroughDumpAndParse) {
    std::mt19937 rng(12345);
    for (int i = 0; i < 20000; ++i) {
        uint32_t u = rng();
        float f;
        std::memcpy(&f, &u, sizeof f);
        // Random bit patterns include infinities and NaNs, which have no number text.
        if (!std::isfinite(f)) continue;
        const std::string text = FloatToJsonText(f);
        ASSERT_EQ(Bits(ReadBack(text)), u) << text;
        // A sign, nine digits, a point and an exponent such as e-38 make 15 characters, which
        // fits.
        ASSERT_LE(text.size(), 16u) << text;
        // Widened into a document and dumped, the same text comes out.
        ASSERT_EQ(DumpJson(ordered_json(f)), text);
    }
}

TEST(Json, NonFiniteFloatsHaveNoNumberText) {
    EXPECT_EQ(FloatToJsonText(std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(FloatToJsonText(std::numeric_limits<float>::quiet_NaN()), "null");
    EXPECT_EQ(DumpJson(ordered_json{{"x", std::numeric_limits<double>::infinity()}}),
              R"({"x":null})");
}

TEST(Json, DumpWritesFloatsShortAndKeepsOrderAndEscapes) {
    ordered_json doc;
    doc["zeta"] = 0.1f;
    doc["alpha"] = {1, -2, 3.5f, true, nullptr};
    doc["name"] = "tab\there \"quoted\" \xc3\xa9";
    doc["third"] = 1.0 / 3.0;  // a real double keeps its own digits
    doc["whole"] = 16777216.0f;
    doc["empty"] = ordered_json::object();
    doc["none"] = ordered_json::array();
    // The expected text is split because raw strings don't process escapes: the two bytes of the
    // accented letter need an ordinary literal in between.
    EXPECT_EQ(DumpJson(doc),
              R"({"zeta":0.1,"alpha":[1,-2,3.5,true,null],"name":"tab\there \"quoted\" )"
              "\xc3\xa9"
              R"(","third":0.3333333333333333,"whole":16777216.0,"empty":{},"none":[]})");

    // Pretty layout is nlohmann's own, so diffs of our files read the same.
    ordered_json plain = doc;
    // nlohmann's own dump would write the widened 0.1f as 0.10000000149011612. Floats are
    // therefore removed or replaced by integers, which leaves only the layout to compare.
    plain.erase("zeta");
    plain.erase("third");
    plain["alpha"][2] = 7;
    plain["whole"] = 3;
    EXPECT_EQ(DumpJson(plain, 2), plain.dump(2));
    EXPECT_EQ(DumpJson(plain, 4), plain.dump(4));
}

TEST(Json, DumpedFloatsParseBackAsFloatsWithSameBits) {
    const float values[] = {-0.0f, 16777216.0f, 0.1f, 1e-45f, FLT_MAX, 7.038531e-26f};
    ordered_json doc = ordered_json::array();
    for (float v : values) doc.push_back(v);
    auto back = ParseJson(DumpJson(doc, 2));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), std::size(values));
    for (size_t i = 0; i < std::size(values); ++i) {
        // "16777216.0" keeps its fraction so that it parses as a float and not as an integer.
        EXPECT_TRUE((*back)[i].is_number_float()) << i;
        EXPECT_EQ(Bits(static_cast<float>((*back)[i].get<double>())), Bits(values[i])) << i;
    }
}

TEST(Json, InvalidUtf8IsReplacedInsteadOfThrowing) {
    ordered_json doc = {{"bad\xff", "x\xc3"}};
    // The stray \xff and the \xc3 with no following byte each become U+FFFD, which is EF BF BD in
    // UTF-8, in keys as well as values.
    EXPECT_EQ(DumpJson(doc), "{\"bad\xef\xbf\xbd\":\"x\xef\xbf\xbd\"}");
}

TEST(Json, ParseRefusesBrokenTextWithReason) {
    for (const char* text :
         {"", "{", R"({"a":})", "[1,2", "nul", R"({"a":1} x)", "{'a':1}", R"({"a":1}})", "[] []"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ParseJson(text, &error));
        EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    }
    // The parser would stop at a NUL and take the document before it.
    using namespace std::string_literals;
    for (const std::string& text :
         {R"({"a":1})"s + '\0' + "garbage", "{\"a\":1}\0"s, "[\"x\0y\"]"s, "\0"s}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ParseJson(text, &error));
        EXPECT_EQ(error, "NUL byte at byte " + std::to_string(text.find('\0')));
    }
    std::string error;
    EXPECT_FALSE(ParseJson(std::string(300, '[') + std::string(300, ']'), &error));
    EXPECT_NE(error.find("nesting deeper than 256 levels at byte 256"), std::string::npos) << error;
    // Brackets inside strings do not count.
    EXPECT_TRUE(ParseJson("[\"" + std::string(300, '[') + "\\\"\"]"));
    EXPECT_TRUE(ParseJson(std::string(256, '[') + std::string(256, ']')));

    auto ok = ParseJson(R"({"b":1,"a":[true]})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->begin().key(), "b");  // order kept
}

// The parser builds its documents itself; the library's own parser is the reference.
TEST(Json, ParseBuildsTheSameDocumentAsTheLibrary) {
    std::string many = "{";
    for (int i = 0; i < 40; ++i)
        many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Duplicates on both sides of the size where objects start to be indexed.
    many += R"("k3":"again","k30":[1,{"k30":2}],"k39":null})";
    const std::string docs[] = {
        many,
        R"({"b":1,"a":[true,false,null,-7,18446744073709551615,0.1,"sé"],"b":{"x":{}}})",
        R"([[], {}, [{"a":{"a":{"a":[]}}}], "", -0.0, 1e300])",
        R"("top-level string")",
        R"(  42  )",
    };
    for (const std::string& text : docs) {
        SCOPED_TRACE(text);
        auto ours = ParseJson(text);
        ASSERT_TRUE(ours);
        const ordered_json reference = ordered_json::parse(text);
        EXPECT_EQ(*ours, reference);
        EXPECT_EQ(ours->dump(), reference.dump());  // same key order too
    }
    auto big = ParseJson(many);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), 40u);
    EXPECT_EQ((*big)["k3"], "again");
    EXPECT_EQ(std::next(big->begin(), 3).key(), "k3");  // first place, last value
}

}  // namespace
}  // namespace ty
