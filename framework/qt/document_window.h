#pragma once
// One window of a document inside the main window: a child frame around one view.

#include <QMdiSubWindow>
#include <functional>

namespace framework {

class Document;
class DocumentTemplate;
class ViewWidget;

class DocumentWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    // `gone` runs from the destructor, after the view has been destroyed.
    DocumentWindow(Document& document, const DocumentTemplate& documentTemplate, ViewWidget* view,
                   std::function<void(DocumentWindow*)> gone);
    ~DocumentWindow() override;

    Document& document() const { return document_; }
    const DocumentTemplate& documentTemplate() const { return template_; }
    ViewWidget* view() const { return view_; }

private:
    Document& document_;
    const DocumentTemplate& template_;
    ViewWidget* view_;
    std::function<void(DocumentWindow*)> gone_;
};

} // namespace framework
