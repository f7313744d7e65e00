// JSON text into Values: the file's order kept, a repeated key as other readers take it.
#include "platform/core/Value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ValueJson, a_repeated_key_keeps_its_place_and_takes_the_last_value) {
    // Small objects and big ones (past the size where keys are found through an index).
    for (int extra : {0, 40}) {
        SCOPED_TRACE(extra);
        std::string text = R"({"a": 1, "b": [2, {"c": null}])";
        for (int i = 0; i < extra; ++i) text += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
        text += R"(, "a": 3, "k1": "x"})";
        const auto v = cs::Value::parse_json(text);
        ASSERT_TRUE(v && v->is_map());
        const auto& map = v->as_map();
        ASSERT_EQ(map.size(), extra ? 2u + extra : 3u);
        EXPECT_EQ(map[0].first, "a");
        EXPECT_EQ(map[0].second.as_int(), 3);
        EXPECT_EQ(map[1].second.to_json(), R"([2, {"c": null}])");
        if (extra) {
            EXPECT_EQ(v->find("k1")->as_string(), "x");
        }
    }
}

TEST(ValueJson, numbers_and_faults_read_as_before) {
    const auto big = cs::Value::parse_json("18446744073709551615");  // above int64: a number, not a negative int
    EXPECT_TRUE(big->is_number() && !big->is_int());
    EXPECT_EQ(cs::Value::parse_json("-5")->as_int(), -5);
    EXPECT_EQ(cs::Value::parse_json("[1.5, true, \"s\"]")->to_json(), "[1.5, true, \"s\"]");
    std::string why;
    EXPECT_FALSE(cs::Value::parse_json("[1, 2", &why));
    EXPECT_NE(why.find("parse error"), std::string::npos) << why;
    EXPECT_FALSE(cs::Value::parse_json("[1] 2", &why));
    std::string many = "{";
    for (std::size_t i = 0; i <= cs::Value::kMaxKeys; ++i) many += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    EXPECT_FALSE(cs::Value::parse_json(many + "}", &why));
    EXPECT_EQ(why, "an object holds more than 10000 keys");
}

}  // namespace
