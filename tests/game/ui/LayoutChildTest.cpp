// Named children of a layout: a child the layout lacks is said once, naming the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "support/GameTestSupport.h"
#include "ui/LayoutChild.h"

namespace {

class LayoutChildTest : public gametest::GameTest {
  protected:
    long linesContaining(const std::string& text) const {
        return std::count_if(logLines().begin(), logLines().end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_F(LayoutChildTest, AMissingWidgetIsLoggedOncePerLayoutAndName) {
    eng::RefPtr<eng::Node> root(eng::Node::create());
    eng::Node* button = eng::Node::create();
    root->addChild(button, 0, std::string("okBtn"));

    EXPECT_EQ(layoutChild(root.get(), "okBtn", "test/Probe.csb"), button);
    EXPECT_EQ(linesContaining("missing widget"), 0);

    EXPECT_EQ(layoutChild(root.get(), "closeBtn", "test/Probe.csb"), nullptr);
    EXPECT_EQ(layoutChild<eng::Node>(root.get(), "closeBtn", "test/Probe.csb"), nullptr);
    EXPECT_EQ(linesContaining("missing widget closeBtn in test/Probe.csb"), 1) << "once per cause";

    // The same name missing from another layout is another cause.
    EXPECT_EQ(layoutChild(root.get(), "closeBtn", "test/Other.csb"), nullptr);
    EXPECT_EQ(linesContaining("missing widget closeBtn in test/Other.csb"), 1);

    // No parent: its own lookup has already said so.
    EXPECT_EQ(layoutChild(nullptr, "anything", "test/Probe.csb"), nullptr);
    EXPECT_EQ(linesContaining("anything"), 0);
}

}  // namespace
