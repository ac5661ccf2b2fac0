#pragma once
#include <string>

#include "engine/core/LoadError.h"

namespace vantage::test {

// "" for a result that holds its value, else the error's full text, so that a
// failed load prints what went wrong: EXPECT_EQ(errorText(load()), "").
template <typename T>
std::string errorText(const LoadResult<T>& r) {
    return r ? std::string() : std::string(r.error().what());
}

}  // namespace vantage::test
