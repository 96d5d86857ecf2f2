#include "framework/qt/document_window.h"

#include "framework/qt/view_widget.h"

namespace framework {

DocumentWindow::DocumentWindow(Document& document, const DocumentTemplate& documentTemplate,
                               ViewWidget* view, std::function<void(DocumentWindow*)> gone)
    : document_(document), template_(documentTemplate), view_(view), gone_(std::move(gone)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view_);
}

DocumentWindow::~DocumentWindow() {
    // The view leaves its document before the document may go with its last window.
    delete view_;
    view_ = nullptr;
    if (gone_) {
        gone_(this);
    }
}

} // namespace framework
