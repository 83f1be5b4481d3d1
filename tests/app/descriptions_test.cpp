// The window descriptions are data: check their shape and that every bound handler exists.
#include <gtest/gtest.h>

#include <set>

#include "forms/window_descriptions.h"
#include "tests/support/test_program.h"

namespace velnor::testing {
namespace {

TEST(WindowDescriptions, EveryBoundHandlerIsRegistered) {
    TestProgram p;
    for (const WindowDesc* w : forms::allWindows()) {
        // The window's own event bindings are checked along with every unit's, since both map
        // events to handler names.
        std::vector<const HandlerBindings*> bindings{&w->handlers};
        for (const UnitDesc& u : w->units) bindings.push_back(&u.handlers);
        for (const HandlerBindings* b : bindings)
            for (auto& [event, name] : *b) EXPECT_TRUE(p.handlers.has(name)) << w->name << ": " << name;
    }
}

TEST(WindowDescriptions, UnitNamesAreUniqueAndContainersExist) {
    for (const WindowDesc* w : forms::allWindows()) {
        std::set<std::string> names;
        for (const UnitDesc& u : w->units) {
            // insert reports false when the name is already in the set, which flags the second of
            // two units sharing one name.
            EXPECT_TRUE(names.insert(u.name).second) << w->name << ": " << u.name;
            // An empty container means the unit sits on the window itself and needs no check.
            if (!u.container.empty()) {
                const UnitDesc* c = w->findUnit(u.container);
                // ASSERT stops the test here because the next line dereferences c.
                ASSERT_NE(c, nullptr) << u.name;
                EXPECT_TRUE(isContainerKind(c->kind)) << u.name;
            }
        }
    }
}

TEST(WindowDescriptions, MainWindowHas46UnitsWithThePanelsFourteenInside) {
    const WindowDesc& w = forms::mainWindow();
    EXPECT_EQ(w.units.size(), 46u);
    int inPanel = 0;
    // Only units whose container is the panel itself are counted; units inside a container within
    // the panel are not.
    for (const UnitDesc& u : w.units) inPanel += u.container == "家长分组框1";
    EXPECT_EQ(inPanel, 14);
    EXPECT_EQ(w.units.back().name, "图片框2") << "the map lies below every other unit";
    EXPECT_EQ(w.units.front().name, "图片框1");
}

TEST(WindowDescriptions, EveryPictureAndTheMusicExistInTheArt) {
    TestProgram p;
    for (const WindowDesc* w : forms::allWindows()) {
        // Empty names are skipped below, so a window without a picture or music still passes.
        std::vector<std::string> resources{w->picture, w->music};
        for (const UnitDesc& u : w->units) resources.push_back(u.picture);
        for (const std::string& name : resources)
            if (!name.empty()) {
                EXPECT_FALSE(p.rt.resource(name).empty()) << w->name << ": " << name;
            }
    }
}

}  // namespace
}  // namespace velnor::testing
