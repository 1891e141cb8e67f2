/*
 * Puts doubles through FieldCodec<T>::decode for five field types and checks which are taken.
 * decodeAs gives back the verdict, the field's value and the context's error text, and the test
 * compares these with a table row by row. A refusal must leave the field untouched and also give a
 * message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Registry.h"

namespace eng::test {
namespace {

// Decodes v into a fresh T that starts at 7, so a refused value shows as left alone.
template <class T>
std::pair<bool, T> decodeAs(double v, std::string& error) {
    T out = 7;
    FieldContext ctx;
    const bool ok = FieldCodec<T>::decode(FieldValue(v), out, ctx);
    error = ctx.error;
    return {ok, out};
}

TEST(FieldCodec, NumbersOutsideTheFieldsRangeOrNotFiniteAreRefused) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* type;
        double value;
        bool ok;
        double stored;  // when ok
    };
    // The rows sit on both sides of each edge. 9223372036854775808.0 is 2^63, one past the largest
    // long long; that largest value has no exact double and rounds up to 2^63, so a plain "not
    // greater than" check in doubles would let the row through.
    const Row rows[] = {
        {"int", 3e9, false, 0},
        {"int", -3e9, false, 0},
        {"int", 2147483647, true, 2147483647},
        {"int", -2147483648.0, true, -2147483648.0},
        {"int", 2147483648.0, false, 0},
        {"int", 2.5, false, 0},
        {"int", 1e300, false, 0},
        {"int", inf, false, 0},
        {"int", nan, false, 0},
        {"unsigned", -1, false, 0},
        {"unsigned", 4294967295.0, true, 4294967295.0},
        {"unsigned", 4294967296.0, false, 0},
        {"long long", 9223372036854775808.0, false, 0},
        {"long long", -9223372036854775808.0, true, -9223372036854775808.0},
        {"long long", 1e19, false, 0},
        {"float", 1e300, false, 0},
        {"float", -inf, false, 0},
        {"float", nan, false, 0},
        {"float", 3.5e38, false, 0},
        {"float", -3e38, true, -3e38},
        {"double", 1e300, true, 1e300},
        {"double", inf, false, 0},
    };
    for (const Row& r : rows) {
        const std::string t = r.type;
        std::string error;
        bool ok = false;
        double stored = 0;
        // Every result lands in one double. The values stored here all fit it exactly, even the
        // long long -2^63, so the comparisons below need no tolerance.
        if (t == "int") std::tie(ok, stored) = decodeAs<int>(r.value, error);
        else if (t == "unsigned") std::tie(ok, stored) = decodeAs<unsigned>(r.value, error);
        else if (t == "long long") std::tie(ok, stored) = decodeAs<long long>(r.value, error);
        else if (t == "float") std::tie(ok, stored) = decodeAs<float>(r.value, error);
        else std::tie(ok, stored) = decodeAs<double>(r.value, error);
        EXPECT_EQ(ok, r.ok) << t << " " << r.value;
        if (r.ok) {
            // A float field keeps the nearest float, so -3e38 is expected as that float widened
            // again, not as the double in the row.
            const double want = t == "float" ? static_cast<double>(static_cast<float>(r.stored)) : r.stored;
            EXPECT_EQ(stored, want) << t << " " << r.value;
        } else {
            EXPECT_EQ(stored, 7) << t << " " << r.value << ": a refused value leaves the field alone";
            EXPECT_FALSE(error.empty()) << t << " " << r.value;
        }
    }
}

}  // namespace
}  // namespace eng::test
