#pragma once
// A small window made for the runtime's own tests: one of each kind that has rules, with
// handlers that record what ran.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/scenario.h"

namespace velnor::testing {

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest();

    // Records each call of the named handler, then runs `extra` if given.
    void record(const std::string& handler, std::function<void()> extra = {});
    int calls(const std::string& handler) const;

    WindowDesc window;    // "TestWindow"
    WindowDesc second;    // "OtherWindow", a plain window with a mayClose handler
    HeadlessBackend backend;
    HandlerRegistry handlers;
    Runtime rt;
    Scenario user;
    std::vector<std::string> log;
};

}  // namespace velnor::testing
