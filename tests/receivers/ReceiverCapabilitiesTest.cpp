/*
 * Puts hand-written tables of questions to the capability object of each rule set and compares
 * every answer, with and without /internalonly. questions() builds the tables, expand() turns each
 * into a set of allowed values per rule set, and the main test walks the question's domain, so
 * refused values are checked as well as accepted ones. Rule sets are tried through the device
 * types that use them, which also checks that mapping. The remaining tests cover a missing
 * /internalonly query and the CSIB version ranges.
 */
#include "receivers/ReceiverCapabilities.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell {
namespace {

// The expected answers below are written out by hand from the rule descriptions, in their own
// notation: code lists with ranges ("0-2,4-10"), "yes" for the whole walked domain, "" for none.
// The third column, where given, is the answer under /internalonly: "+..." adds to the plain
// answer, anything else replaces it.

constexpr int V = INT_MIN;  // the argument a question walks over

// Every table must answer for each of these rule sets, so a number added here needs a row in every
// question that has no "others" row.
const std::vector<int> kRuleSets{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 22, 23, 25, 45, 52};

// Turns a code list into a set: "0-2,4" gives 0, 1, 2 and 4, and "-1" gives minus one. The domain
// matters only for "yes" and "all", which return it whole, so callers pass an empty one where
// neither word can occur. The text may hold only digits, minus signs and commas, because nothing
// here steps over another character.
std::set<int> parseCodes(std::string_view text, const std::set<int>& domain)
{
    if (text == "yes" || text == "all")
        return domain;
    std::set<int> codes;
    std::size_t at = 0;
    // Reads one number at the current position and leaves the position just behind it, so the
    // caller can look at the separator that follows.
    auto number = [&] {
        bool negative = at < text.size() && text[at] == '-';
        if (negative)
            ++at;
        int value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            value = value * 10 + (text[at++] - '0');
        return negative ? -value : value;
    };
    while (at < text.size()) {
        int first = number();
        int last = first;
        // A minus sign behind a number marks a range; one in front of a number has already been
        // taken as its sign by number().
        if (at < text.size() && text[at] == '-') {
            ++at;
            last = number();
        }
        for (int code = first; code <= last; ++code)
            codes.insert(code);
        // A comma at the very end is stepped over and ends the loop without adding a code. The
        // shared list beginnings further down rely on this, as they end in a comma and are
        // sometimes used alone.
        if (at < text.size() && text[at] == ',')
            ++at;
    }
    return codes;
}

struct Row {
    std::string ruleSets;  // or "others"
    std::string allowed;
    // The default "+" adds nothing, so both answers are the same. An empty text is different: it
    // replaces the plain answer with none.
    std::string underInternalOnly = "+";
};

// One call of allows() with a single argument left open. The open place in args holds V and takes
// each value of domain in turn; what is used only in failure messages.
struct Question {
    std::string what;
    std::array<int, 5> args;
    std::string domain;
    std::vector<Row> rows;
};

struct Expected {
    std::set<int> plain;
    std::set<int> internalOnly;
};

// The expected answer sets of one question for every rule set; transcription slips (a rule set
// named twice or not at all) fail the test.
std::map<int, Expected> expand(const Question& question)
{
    // The domain is parsed first because a "yes" in a row stands for this set.
    std::set<int> domain = parseCodes(question.domain, {});
    std::map<int, Expected> result;
    const Row* others = nullptr;
    // Evaluates both columns of a row. For example, "0-2" with "+4" gives 0, 1, 2 plainly and 0,
    // 1, 2, 4 under the option, while "0-2" with "4,5" gives only 4 and 5 under it.
    auto expectedOf = [&](const Row& row) {
        Expected expected{parseCodes(row.allowed, domain), {}};
        if (!row.underInternalOnly.empty() && row.underInternalOnly[0] == '+') {
            expected.internalOnly = expected.plain;
            for (int code : parseCodes(std::string_view(row.underInternalOnly).substr(1), domain))
                expected.internalOnly.insert(code);
        } else {
            expected.internalOnly = parseCodes(row.underInternalOnly, domain);
        }
        return expected;
    };
    for (const Row& row : question.rows) {
        if (row.ruleSets == "others") {
            // The fallback row is only remembered here and applied after the loop, so its place
            // among the rows does not matter.
            others = &row;
            continue;
        }
        for (int ruleSet : parseCodes(row.ruleSets, {})) {
            if (result.count(ruleSet))
                ADD_FAILURE() << question.what << ": rule set " << ruleSet << " named twice";
            result[ruleSet] = expectedOf(row);
        }
    }
    // Fills in the rule sets that no row named. Without an "others" row the gap is reported and
    // the result has no entry for that rule set.
    for (int ruleSet : kRuleSets) {
        if (result.count(ruleSet))
            continue;
        if (others)
            result[ruleSet] = expectedOf(*others);
        else
            ADD_FAILURE() << question.what << ": rule set " << ruleSet << " has no row";
    }
    return result;
}

// A row of a table that also depends on a message type or subtype; the first row that names the
// rule set and the type holds.
struct TypedRow {
    const char* ruleSets;
    const char* types;  // or "all"
    std::string allowed;
    std::string underInternalOnly = "+";
};

// Picks the rows of a typed table that hold for one type and rewrites them as one plain row per
// rule set. A rule set without a matching row gets none, which expand() then reports as a gap.
std::vector<Row> rowsForType(const std::vector<TypedRow>& table, int type, const std::set<int>& types)
{
    std::vector<Row> rows;
    for (int ruleSet : kRuleSets) {
        for (const TypedRow& row : table) {
            // The types column is parsed against the full set of types, so "all" matches whichever
            // type is asked about.
            if (parseCodes(row.ruleSets, {}).count(ruleSet) && parseCodes(row.types, types).count(type)) {
                rows.push_back({std::to_string(ruleSet), row.allowed, row.underInternalOnly});
                // Stopping at the first match lets a table list special types first and finish
                // with an "all" row for the same rule set.
                break;
            }
        }
    }
    return rows;
}

std::vector<Question> questions()
{
    std::vector<Question> all;
    // Ends in a comma so that further codes can be appended directly.
    const std::string always = "1,2,6,7,58,";
    // The record type is the first argument here; in the other questions it is fixed and a later
    // argument is open. Under /internalonly each rule set gains 23, and some gain further codes.
    all.push_back({"record type", {V, -1, -1, -1, -1}, "0-255", {
        {"0", always + "0,3,4,5,8,9,10,14,15,16,22,24,25,26,35,39,40,55", "+23"},
        {"1", always + "0,3,4,8,9,10,15,16", "+23"},
        {"2", always + "5", "+23"},
        {"4", always + "0,3,5,8,9,10,15,16", "+23"},
        {"5,7", always + "0,3,5,8,9,10,15,16,25", "+23"},
        {"6", always + "0,3,8,9,10,15,16,22,25,35,38,39,40", "+23,5,30"},
        {"8,12,14,18", always + "0,3,5,8,9,10,14,15,16,22,24,25,30,35,40", "+23"},
        {"9,13,17", always + "0,3,5,8,10,14,15,16,22,24,25,30,35,40", "+23"},
        {"10", always + "0,3,8,9,10,15,16,22,25,35,40", "+23,5"},
        {"11,52", always + "0,3,8,9,10,15,16,22,25,35,40,55", "+23,5"},
        {"15,20,22,23,25", always + "0,3,5,8,9,10,15,16,22,25,35,40,55", "+23"},
        {"45", always + "0,5,8,9,10,15,16,22,25,35,40", "+23"},
    }});
    all.push_back({"power-up file", {0, 0, V, -1, -1}, "2", {{"1,2,6", ""}, {"others", "yes"}}});

    all.push_back({"general row", {1, V, -1, -1, -1}, "1,3-9", {
        {"0", "1,3,5,6,7,9"}, {"1", "1,3"}, {"2", ""}, {"4,5,7", "1"}, {"6", "5"}, {"8,9,14", "1,5,6"},
        {"10", "5,8"}, {"11,15,20,22,23,25,45,52", "5,9"}, {"12,13,17,18", "1,5,6,8"},
    }});
    all.push_back({"measurement rate", {1, 1, V, -1, -1}, "0-2", {
        {"0", "0-2"}, {"1", "0-2"}, {"2", "0"}, {"4,5,7", "0,1"}, {"6", ""}, {"8,9,14", "0,1"},
        {"10", ""}, {"11,15,20,22,23,25,45,52", ""}, {"12,13,17,18", "0,1"},
    }});

    // With a domain of just -1 this is a yes or no question: "yes" expands to the set holding -1,
    // and an empty list refuses it.
    all.push_back({"configure channels separately", {2, 5, V, -1, -1}, "-1", {{"0", "yes"}, {"others", ""}}});
    all.push_back({"serial port", {2, 0, V, -1, -1}, "0-3", {
        {"0,1,14", "0-3"}, {"2,9,10,11,52,13,17", "0,1"}, {"4,5,7,6,8,12,18,15,20,22,23,25,45", "0-2"},
    }});
    for (int port = 0; port <= 3; ++port) {
        // Rule sets 5, 7, 13 and 17 accept baud code 6 on port 1 only. The other rule sets have
        // the same codes on all four ports.
        std::string special = port == 1 ? "0-2,4-6" : "0-2,4,5";
        all.push_back({"baud code on port " + std::to_string(port), {2, 1, V, 0, port}, "0-10", {
            {"0,6", "0-2,4-10"}, {"1,2,4", "0-2,4,5"}, {"5,7,13,17", special},
            {"8,12,18,9,10,11,52,14,15,20,22,23,25,45", "0-2,4-7"},
        }});
    }
    all.push_back({"CTS port", {2, 3, 1, 0, V}, "0-3", {
        {"0,1,2", "0-3"}, {"4,6", "0"}, {"5,7,8,12,18,13,17,14", "0,2,3"}, {"9", "1"},
        {"10,11,52,15,20,22,23,25,45", ""},
    }});

    all.push_back({"logging row", {5, V, -1, -1, -1}, "0,3,7,8", {
        {"0", "0,3"}, {"1", ""}, {"2", "0"}, {"4,5,7", ""}, {"9", "3,7"}, {"others", "3,7,8"},
    }});
    all.push_back({"measurement logging rate", {5, 1, V, -1, -1}, "1-12", {
        {"0", "1-12"}, {"1", ""}, {"2", "3-11"}, {"4,5,7", "3-9"}, {"9", "1-12"}, {"others", "1-9,12"},
    }});
    all.push_back({"position logging rate", {5, 2, V, -1, -1}, "1-12", {
        {"0", "1-12"}, {"1", ""}, {"2", "3-11"}, {"4,5,7", "3-10"}, {"9", "1-12"}, {"others", "1-10,12"},
    }});

    // The domain runs past the accepted range, so the refusal of 32 to 55 is checked too.
    all.push_back({"GPS slot", {6, 0, V, -1, -1}, "0-55", {{"others", "0-31"}}});
    all.push_back({"GLONASS slot", {55, 0, V, -1, -1}, "0-23", {
        {"0,11,15,20,22,23,25,52", "0-23"}, {"others", ""},
    }});

    all.push_back({"message type", {7, 0, V, -1, -1}, "2,3,4,10,11,30,36,254", {
        {"0,1,2,4,5,7,8,12,13,14,17,18", "2,3,4,10,11,254"},
        {"6", "2,3,4,10,11,254", "+30,36"},
        {"9,22", "2,3,4,10,254"},
        {"10,11,15,20,23,25,45,52", "2,3,4,10,36,254"},
    }});
    const std::string nmea = "6-8,12-18,";
    all.push_back({"NMEA sentence", {7, 0, V, -1, -1}, "0,1,5-9,12-29,31-35,37-40", {
        {"0", nmea + "23,29,31,32,33,34,35,38"},
        {"1", nmea, "+33,34,35"},
        {"2", nmea},
        {"4,5,7,8,12,13,14", nmea + "23"},
        {"6,10,11,15,20,22,23,25,45,52", nmea + "23,29,31,32,38", "+33,34,35"},
        {"9", nmea + "23,29,31,32", "+35"},
        {"17,18", nmea + "23,38"},
    }});

    // The types the output port table is asked about, which is also what "all" means in its second
    // column.
    const std::set<int> portTypes{-1, 255, 2, 3, 0, 4, 10, 11, 30, 254, 36};
    // Row order matters for rule set 6: types -1, 255, 30 and 36 must come before its "all" row or
    // they would never be reached. For 30 and 36 the option replaces the answer, so ports 0 to 2
    // are allowed only without it and 4 and 5 only with it.
    const std::vector<TypedRow> outputPorts{
        {"0", "all", "0-5"},
        {"1,14", "all", "0-3"},
        {"2,9,13,17", "all", "0,1"},
        {"4,5,7,8,12,18", "all", "0-2"},
        {"6", "-1", "0-2,4,5"},
        {"6", "255", "0-2", "0-2,4,5"},
        {"6", "30,36", "0-2", "4,5"},
        {"6", "all", "0-2"},
        {"10,11,52", "-1,255,2,10", "0,1,4,5"},
        {"10,11,52", "0,3,4,11,30,254", "0,1"},
        {"10,11,52", "36", "4,5"},
        {"15,20,23,25", "-1,255,2,3", "0-4"},
        {"15,20,23,25", "10", "0-2,4"},
        {"15,20,23,25", "0,4,11,30,254", "0-2"},
        {"15,20,23,25", "36", "4"},
        {"22", "-1,255,2,3", "0-3"},
        {"22", "all", "0-2"},
        {"45", "-1,255,2,3,10", "0-2,4"},
        {"45", "0,4,11,30,254", "0-2"},
        {"45", "36", "4"},
    };
    for (int type : portTypes)
        all.push_back({"output port for type " + std::to_string(type), {7, 1, V, type, -1}, "0-5",
            rowsForType(outputPorts, type, portTypes)});

    const std::string codes = "1-13,255";
    const std::string slow = "3-10,12";
    // Types 3 and 11 accept frequency code 3 alone, whichever of the two subtypes is given.
    for (int subtype : {0, 1}) {
        for (int type : {3, 11})
            all.push_back({"frequency for type " + std::to_string(type), {7, 2, V, subtype, type}, codes,
                {{"others", "3"}}});
    }
    // For type 2 the subtype decides: outside rule sets 1, 2, 4, 5 and 7, subtype 1 takes codes 1
    // and 2, while 0 and 2 take only 3.
    for (int subtype : {0, 1, 2})
        all.push_back({"CMR frequency for subtype " + std::to_string(subtype), {7, 2, V, subtype, 2}, codes,
            {{"1,2,4,5,7", "3"}, {"others", subtype == 1 ? "1,2" : "3"}}});
    // The types whose frequencies depend on the rule set; 2, 3 and 11 are covered by the loops
    // above.
    const std::set<int> rated{4, 10, 254, 30, 36};
    // The "yes" of rule set 0 is resolved later against the question's own domain, so it includes
    // 255, which no other row of this table accepts.
    const std::vector<TypedRow> frequencies{
        {"0", "all", "yes"},
        {"1", "all", "2," + slow},
        {"2,4,5,7", "all", slow},
        {"6", "4,10,254", "13,1,2,11," + slow},
        {"6", "30,36", "13,1,2," + slow},
        {"8,12,13,14,17,18", "4", "1,2,11," + slow},
        {"8,12,13,14,17,18", "10,254", "13,1,2,11," + slow},
        {"8,12,13,14,17,18", "30,36", "13,1,2," + slow},
        {"9", "4,10,254", "1,2,11," + slow},
        {"9", "30,36", "13,1,2," + slow},
        {"10,11,15,20,22,23,25,45,52", "4", "1,2,11," + slow},
        {"10,11,15,20,22,23,25,45,52", "10,254", "13,1,2,11," + slow},
        {"10,11,15,20,22,23,25,45,52", "30", "13,1,2," + slow},
        {"10,11,15,20,22,23,25,45,52", "36", "1,2,3"},
    };
    // The same rows are expected for both subtypes, so the answer must not depend on the subtype
    // for these types.
    for (int subtype : {0, 1}) {
        for (int type : rated)
            all.push_back({"frequency for type " + std::to_string(type) + " subtype " + std::to_string(subtype),
                {7, 2, V, subtype, type}, codes, rowsForType(frequencies, type, rated)});
    }

    all.push_back({"CMR subtype list", {7, 4, V, 0, 2}, "-1", {{"1,2", ""}, {"others", "yes"}}});
    all.push_back({"CMR subtype", {7, 4, V, 0, 2}, "0-2", {{"1,2", ""}, {"4,5,7", "0,2"}, {"others", "0-2"}}});
    all.push_back({"RTCM version list", {7, 4, V, 0, 3}, "3", {{"0,1,2,4,5,7", ""}, {"others", "yes"}}});
    // Expected to be refused for every rule set, with and without the option.
    all.push_back({"RT17 flag bit", {7, 4, V, 0, 4}, "5-7", {{"others", ""}}});

    const std::string gsof = "0-16,26,";
    all.push_back({"GSOF subtype", {7, 5, V, -1, -1}, "0-39", {
        {"0,15,20,22,23,25,45", gsof + "27-30,32-34,37", "+31,35,36,38,39"},
        {"1,2,4,5,7", gsof + "27"},
        {"6,9,10", gsof + "27-30,32", "+31"},
        {"8,12,13,14,17,18", gsof},
        {"11,52", gsof + "27-30,32-34", "+31,35-39"},
    }});
    all.push_back({"limit bandwidth", {7, 6, V, -1, -1}, "-1", {{"0,15,20,22,23,25,45", "yes"}, {"others", ""}}});

    all.push_back({"device", {9, 0, V, -1, -1}, "0-10", {
        {"0", "0-6,10"}, {"1", "0,2,6"}, {"2,9,13,17", ""}, {"4", "0"}, {"5,7", "0-2"}, {"8,12,14,18", "0-2"},
        {"6", "2,6", "+7"}, {"10,11,15,20,23,25,45,52", "6,10", "+1,7"}, {"22", "6", "+1"},
    }});
    all.push_back({"power output state", {9, 1, V, 0, 0}, "1,2", {
        {"0", "1,2"}, {"1,2,9,13,17,6", ""}, {"others", "2"},
    }});
    all.push_back({"1 PPS slope", {9, 1, V, 0, 2}, "0", {{"0,8,12,14,18", "yes"}, {"others", ""}}});
    all.push_back({"enable autobase", {38, 0, V, -1, -1}, "-1", {{"6", "yes"}, {"others", ""}}});
    return all;
}

// The device types that use each rule set; the rest use the rule set of their own number.
const std::map<int, std::vector<DeviceType>> kDeviceTypesOf{
    {0, {0, 3, 16, 99, 255}}, {15, {15, 19, 36}}, {17, {17, 32}}, {20, {20, 37, 58}},
    {22, {22, 33, 50}}, {23, {23, 34}}, {25, {25, 35}},
};

TEST(ReceiverCapabilities, AnswersEveryQuestionOfEveryRuleSet)
{
    // Questions and expectations share their index. They are expanded once, ahead of the loops, so
    // a slip in a table is reported once and not again for each device type.
    const std::vector<Question> all = questions();
    std::vector<std::map<int, Expected>> expectations;
    for (const Question& question : all)
        expectations.push_back(expand(question));
    for (int ruleSet : kRuleSets) {
        auto found = kDeviceTypesOf.find(ruleSet);
        // A rule set missing from the map is tried with the device type of the same number.
        std::vector<DeviceType> types = found != kDeviceTypesOf.end() ? found->second : std::vector<DeviceType>{ruleSet};
        for (DeviceType type : types) {
            bool internalOnly = false;
            // The query captures the flag by reference, so switching internalOnly later changes
            // the answers of this same object.
            auto capabilities = makeCapabilities(type, [&internalOnly] { return internalOnly; });
            ASSERT_NE(capabilities, nullptr);
            EXPECT_EQ(capabilities->code(), ruleSet) << "device type " << type;
            EXPECT_EQ(capabilities->deviceType(), type);
            // One object for both passes: /internalonly is read at the moment of each question.
            for (bool io : {false, true}) {
                internalOnly = io;
                for (std::size_t q = 0; q < all.size(); ++q) {
                    const Question& question = all[q];
                    const Expected& expected = expectations[q].at(ruleSet);
                    const std::set<int>& allowed = io ? expected.internalOnly : expected.plain;
                    // Walks the whole domain and not just the allowed codes, so an answer that
                    // permits too much fails as well.
                    for (int value : parseCodes(question.domain, {})) {
                        // Works on a copy, because V must still be in the question for the next
                        // value.
                        std::array<int, 5> args = question.args;
                        for (int& arg : args) {
                            if (arg == V)
                                arg = value;
                        }
                        EXPECT_EQ(capabilities->allows(args[0], args[1], args[2], args[3], args[4]), allowed.count(value) == 1)
                            << question.what << " " << value << ", rule set " << ruleSet << ", device type " << type
                            << (io ? ", /internalonly" : "");
                    }
                }
            }
        }
    }
}

TEST(ReceiverCapabilities, WithoutInternalOnlyQueryAnswersAsWithoutTheOption)
{
    // No query is passed. Record 23 and message type 36 are allowed for rule set 6 only under the
    // option and are refused here, while record 38 is in the plain list.
    auto capabilities = makeCapabilities(6);
    EXPECT_FALSE(capabilities->allowsRecord(23));
    EXPECT_FALSE(capabilities->allows(7, 0, 36, -1, -1));
    EXPECT_TRUE(capabilities->allowsRecord(38));
}

TEST(ReceiverCapabilities, CsibVersionRangePerRuleSet)
{
    const std::map<int, CsibVersionRange> expected{
        {0, {1.0F, 10.5F}}, {10, {1.0F, 10.5F}}, {11, {1.0F, 10.5F}}, {15, {1.0F, 10.5F}}, {20, {1.0F, 10.5F}},
        {22, {1.0F, 10.5F}}, {23, {1.0F, 10.5F}}, {25, {1.0F, 10.5F}}, {45, {1.0F, 10.5F}}, {52, {1.0F, 10.5F}},
        {1, {1.0F, 1.0F}}, {2, {1.0F, 1.0F}}, {4, {1.0F, 1.0F}}, {5, {1.0F, 1.0F}}, {6, {1.0F, 1.0F}},
        {7, {1.0F, 1.0F}}, {8, {1.0F, 1.0F}}, {9, {1.0F, 1.0F}}, {14, {1.0F, 1.0F}}, {17, {1.0F, 1.0F}},
        {18, {1.0F, 1.0F}}, {12, {0.0F, 0.0F}}, {13, {0.0F, 0.0F}},
    };
    // Ties the table to kRuleSets by size, so a rule set added there needs a version range here.
    ASSERT_EQ(expected.size(), kRuleSets.size());
    for (const auto& [ruleSet, range] : expected) {
        CsibVersionRange got = makeCapabilities(ruleSet)->csibVersionRange(0);
        // Exact comparison is fine, since 0, 1 and 10.5 have exact float representations.
        EXPECT_EQ(got.lowest, range.lowest) << "rule set " << ruleSet;
        EXPECT_EQ(got.highest, range.highest) << "rule set " << ruleSet;
    }
    // Device types 36 and 3 have no rule set of their own number; they use 15 and 0 and so share
    // those ranges.
    EXPECT_EQ(makeCapabilities(36)->csibVersionRange(), (CsibVersionRange{1.0F, 10.5F}));
    EXPECT_EQ(makeCapabilities(3)->csibVersionRange(), (CsibVersionRange{1.0F, 10.5F}));
}

}  // namespace
}  // namespace rigwell
