// The rule every test in a real X server starts with: without Xvfb, xdotool
// or the window manager the test is skipped with the reason, except when the
// run asks for every test (./check does), where it fails.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "xsession.h"

#define VNT_NEEDS_X_SESSION()                                                            \
    do {                                                                                 \
        const std::string missing_ = ::wintest::missingTools();                          \
        if (!missing_.empty()) {                                                         \
            if (::wintest::everyTestRequired()) FAIL() << "not installed: " << missing_; \
            GTEST_SKIP() << "not installed: " << missing_;                               \
        }                                                                                \
    } while (0)
