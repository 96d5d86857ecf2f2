#include "framework/document.h"

#include <algorithm>

namespace framework {

void Document::AddView(View& view) {
    if (std::find(views_.begin(), views_.end(), &view) == views_.end()) {
        views_.push_back(&view);
    }
}

void Document::RemoveView(View& view) {
    views_.erase(std::remove(views_.begin(), views_.end(), &view), views_.end());
}

void Document::UpdateAllViews(int hint, View* sender) {
    // Copy first: a view may add or remove views while it updates.
    const std::vector<View*> snapshot = views_;
    for (View* view : snapshot) {
        if (view != sender && std::find(views_.begin(), views_.end(), view) != views_.end()) {
            view->OnUpdate(*this, hint);
        }
    }
}

} // namespace framework
