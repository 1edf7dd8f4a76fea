// Parameter fields: the "name;value;flag" texts requests send, their
// conversion to the declared types and the matching to a definition.
#include <gtest/gtest.h>

#include "common/error.h"
#include "engine/definitions/parameter_fields.h"

namespace quarnel::engine {
namespace {

TEST(ParameterFields, SplitsNameValueAndFlag) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;
        const char* flag;
    };
    // The cases fix the split: the name ends at the first ';', one trailing ';' is dropped, the
    // flag is what follows the last ';' when three or more parts remain, and everything between,
    // an inner ';' or a lone space included, is the value.
    const Case cases[] = {
        {"strUserName;Asha;true", "strUserName", "Asha", "true"},
        {"@strBrandName;;true", "@strBrandName", "", "true"},
        {"Partcode;1;True;", "Partcode", "1", "True"},
        {"StrReportname;Godown Expiry Date Wise Stock;true;", "StrReportname", "Godown Expiry Date Wise Stock", "true"},
        {"@dtExpiryDate; ;True", "@dtExpiryDate", " ", "True"},
        {"strReportname;A;B;true", "strReportname", "A;B", "true"},  // a value holding ";" stays whole
        {"FromToDates; ;true", "FromToDates", " ", "true"},
        {"name;value", "name", "value", ""},
        {"lonely", "lonely", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto f = splitParameterField(c.text);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.value, c.value);
        EXPECT_EQ(f.flag, c.flag);
    }
}

TEST(ParameterFields, ConvertsToTheDeclaredType) {
    struct Case {
        ParameterType type;
        const char* text;
        const char* expected;  // value text, ids joined by "," for an id list
    };
    // Integers and blanks are trimmed, a blank giving empty text; dates in slash, dash, compact
    // and day-first forms all come out as year-month-day; id lists lose their spaces; text keeps
    // its spaces.
    const Case cases[] = {
        {ParameterType::Integer, "17", "17"},
        {ParameterType::Integer, " -3 ", "-3"},
        {ParameterType::Integer, " ", ""},
        {ParameterType::Number, "0.25", "0.25"},
        {ParameterType::Date, "2024/03/05", "2024-03-05"},
        {ParameterType::Date, "2024-03-05", "2024-03-05"},
        {ParameterType::Date, "20250101", "2025-01-01"},
        {ParameterType::Date, "05/03/2024", "2024-03-05"},
        {ParameterType::Date, " ", ""},
        {ParameterType::IdList, "3,7,12", "3,7,12"},
        {ParameterType::IdList, "3, 7, 12", "3,7,12"},
        {ParameterType::IdList, "", ""},
        {ParameterType::Text, " Acme ", " Acme "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The definition here is named 'p' with no default. got starts with the value's text and
        // then appends the ids, so '3, 7, 12' passes only if the value text is empty and the ids
        // are 3, 7 and 12.
        const auto v = convertParameterText({"p", c.type, std::nullopt, {}, {}}, c.text);
        std::string got = v.value.toText();
        for (auto id : v.ids) got += (got.empty() ? "" : ",") + std::to_string(id);
        EXPECT_EQ(got, c.expected);
    }
    // Each of these must be refused: a trailing letter, a fraction for an integer, a day the month
    // lacks, a word for a date, an empty id between or after commas, and ';' in place of ','.
    const std::pair<ParameterType, const char*> bad[] = {
        {ParameterType::Integer, "12a"}, {ParameterType::Integer, "1.5"}, {ParameterType::Number, "abc"},
        {ParameterType::Date, "2024/02/30"}, {ParameterType::Date, "March"}, {ParameterType::IdList, "3,,7"},
        {ParameterType::IdList, "3,7,"}, {ParameterType::IdList, "3;7"},
    };
    for (const auto& [type, text] : bad) {
        SCOPED_TRACE(text);
        try {
            convertParameterText({"@intItemID", type, std::nullopt, {}, {}}, text);
            ADD_FAILURE() << "no error";
        } catch (const QuarnelError& e) {
            // The message is required to name the parameter in quotes.
            EXPECT_NE(e.description().find("'@intItemID'"), std::string::npos) << e.description();
        }
    }
}

TEST(ParameterFields, MatchesDeclarationsIgnoringCaseAndFillsDefaults) {
    ReportDefinition def;
    def.sourcePath = "test.rpt";
    def.parameters = {
        {"@intGodownId", ParameterType::Integer, ParameterValue{db::Value(1), {}}, {}, {}},
        {"strUserName", ParameterType::Text, std::nullopt, {}, {}},
        {"@strCategoryIds", ParameterType::IdList, std::nullopt, {}, {}},
        {"intdepartmentid", ParameterType::Integer, ParameterValue{db::Value(9), {}}, {}, {}},
        {"@fromdate", ParameterType::Date, std::nullopt, {}, {}},
    };
    // std::map visits slots in ascending key order, so slot 5 is applied after slot 1 and its
    // name, matched ignoring case, replaces 'Asha'.
    const std::map<int, std::string> slots{
        {0, "strReportname;Godown BinCard;true"},  // not declared: ignored
        {1, "STRUSERNAME;Asha;true"},
        {2, "@intgodownid;4;true"},
        {3, "@strCategoryIds;3, 7;True"},
        {4, "intdepartmentid;;true"},  // empty: the default stands
        {5, "strUserName;Ravi;true"},  // a later slot wins
    };
    const ParameterSet set = resolveParameters(def, slots);
    // Slot 2's lowercase name still reaches @intGodownId, and 4 replaces the default 1.
    EXPECT_EQ(set.find("@intGodownId")->value.toInteger(), 4);
    EXPECT_EQ(set.display("strusername"), "Ravi");
    EXPECT_EQ(set.find("@strCategoryIds")->ids, (std::vector<std::int64_t>{3, 7}));
    // intdepartmentid keeps its default 9 because slot 4 sent an empty value; @fromdate had
    // neither a slot nor a default and stays null.
    EXPECT_EQ(set.find("intdepartmentid")->value.toInteger(), 9);
    EXPECT_TRUE(set.find("@fromdate")->value.isNull());
    // An undeclared name gets no entry, so find returns nullptr.
    EXPECT_EQ(set.find("strReportname"), nullptr);
}

}  // namespace
}  // namespace quarnel::engine
