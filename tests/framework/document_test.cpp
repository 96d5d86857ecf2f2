// Documents tell their views to update, in order, skipping the sender.

#include "framework/document.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Views append "name:hint" to a log that the views of a test share, so comparing that one vector
// checks both who was called and in what order.
class LoggingView : public framework::View {
public:
    LoggingView(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    void OnUpdate(framework::Document&, int hint) override {
        log_.push_back(name_ + ":" + std::to_string(hint));
        // Calling an empty std::function throws, and most views here set no hook.
        if (onUpdate) {
            onUpdate();
        }
    }
    std::function<void()> onUpdate;

private:
    std::string name_;
    // Held by reference, so the log must outlive the view.
    std::vector<std::string>& log_;
};

TEST(DocumentViewsTest, UpdateReachesEveryViewButTheSenderInOrder) {
    std::vector<std::string> log;
    framework::Document doc;
    LoggingView a("a", log), b("b", log), c("c", log);
    doc.AddView(a);
    doc.AddView(b);
    doc.AddView(c);
    doc.AddView(a); // a view is registered once
    doc.UpdateAllViews(3);
    doc.UpdateAllViews(4, &b);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "b:3", "c:3", "a:4", "c:4"}));
}

TEST(DocumentViewsTest, AViewRemovedDuringAnUpdateIsNotCalled) {
    std::vector<std::string> log;
    framework::Document doc;
    LoggingView a("a", log), b("b", log);
    doc.AddView(a);
    doc.AddView(b);
    // Runs inside a's update, before b's turn: a loop over a list copied beforehand would still
    // log "b:1".
    a.onUpdate = [&] { doc.RemoveView(b); };
    doc.UpdateAllViews(1);
    EXPECT_EQ(log, std::vector<std::string>{"a:1"});
    EXPECT_EQ(doc.Views().size(), 1u);
}

} // namespace
