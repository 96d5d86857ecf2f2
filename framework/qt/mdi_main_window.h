#pragma once
// The multiple-document main window: document windows inside a QMdiArea, the documents they
// show (owned here; a document goes with its last window), the Window menu commands, the
// caption with the active document's title, and one menu set without and one with documents.

#include "framework/qt/scrolling_view.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSettings;

namespace framework {

class Document;
class DocumentTemplate;
class DocumentWindow;
class ViewWidget;

class MdiMainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MdiMainWindow(QString caption, QWidget* parent = nullptr);
    ~MdiMainWindow() override;

    QMdiArea& mdiArea() const { return *area_; }
    const QString& BaseCaption() const { return caption_; }

    // Takes `document` and opens its first window with a view from `documentTemplate`.
    DocumentWindow* AddDocument(std::unique_ptr<Document> document,
                                const DocumentTemplate& documentTemplate);
    // Another window on a document this window holds.
    DocumentWindow* OpenWindow(Document& document, const DocumentTemplate& documentTemplate);

    DocumentWindow* ActiveDocumentWindow() const;
    void ActivateWindow(DocumentWindow& window);
    std::vector<Document*> Documents() const;
    std::vector<DocumentWindow*> WindowsOf(const Document& document) const;

    // Closes every window of the document now; the document is destroyed with the last one.
    void CloseDocument(Document& document);
    void CloseAllDocuments();

    // Window menu and Close.
    void NewWindow();
    void Cascade();
    void Tile();
    void ArrangeIcons();
    void CloseActiveWindow();

    // Where the zoom of each kind of view is kept; nullptr: zooms are not kept.
    void KeepZoomsIn(QSettings* settings) { settings_ = settings; }
    // The zoom of the active window's kind of view (100 % when no view is active), and a new
    // zoom for every open window of that kind and every window of that kind opened later.
    Zoom ActiveKindZoom() const;
    void SetActiveKindZoom(Zoom zoom);

    // The top-level menus while no document is open, and while some are.
    void SetMenus(std::vector<QMenu*> withoutDocuments, std::vector<QMenu*> withDocuments);

signals:
    // The active document window changed; nullptr when none is active.
    void documentWindowActivated(framework::DocumentWindow* window);
    void documentCountChanged(int count);
    // A view was made for a new window, before its initial update.
    void viewCreated(framework::ViewWidget* view);

protected:
    bool event(QEvent* event) override;

private:
    struct Entry {
        std::unique_ptr<Document> document;
        std::vector<DocumentWindow*> windows;
    };

    Entry* Find(const Document& document);
    const Entry* Find(const Document& document) const;
    void WindowGone(DocumentWindow* window);
    void Retitle(const Entry& entry);
    void UpdateCaption();
    void UpdateMenus();
    void SubWindowActivated(QMdiSubWindow* window);

    QString caption_;
    QMdiArea* area_;
    std::vector<Entry> entries_;
    std::vector<QMenu*> menusWithout_;
    std::vector<QMenu*> menusWith_;
    QSettings* settings_ = nullptr;
    DocumentWindow* active_ = nullptr; // the active window, also while the main window is not
    bool closing_ = false;
};

} // namespace framework
