#include "framework/qt/mdi_main_window.h"

#include "framework/document.h"
#include "framework/qt/document_template.h"
#include "framework/qt/document_window.h"
#include "framework/qt/view_widget.h"
#include "framework/qt/view_zooms.h"

#include <QEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <algorithm>

namespace framework {

MdiMainWindow::MdiMainWindow(QString caption, QWidget* parent)
    : QMainWindow(parent), caption_(std::move(caption)), area_(new QMdiArea(this)) {
    setCentralWidget(area_);
    setWindowTitle(caption_);
    connect(area_, &QMdiArea::subWindowActivated, this, &MdiMainWindow::SubWindowActivated);
}

MdiMainWindow::~MdiMainWindow() {
    // The windows call back into this object as they go; close them while it is whole.
    closing_ = true;
    CloseAllDocuments();
}

MdiMainWindow::Entry* MdiMainWindow::Find(const Document& document) {
    for (Entry& e : entries_) {
        if (e.document.get() == &document) {
            return &e;
        }
    }
    return nullptr;
}

const MdiMainWindow::Entry* MdiMainWindow::Find(const Document& document) const {
    return const_cast<MdiMainWindow*>(this)->Find(document);
}

DocumentWindow* MdiMainWindow::AddDocument(std::unique_ptr<Document> document,
                                           const DocumentTemplate& documentTemplate) {
    if (!document) {
        return nullptr;
    }
    Document& doc = *document;
    entries_.push_back(Entry{std::move(document), {}});
    if (entries_.size() == 1) {
        UpdateMenus();
    }
    emit documentCountChanged(static_cast<int>(entries_.size()));
    return OpenWindow(doc, documentTemplate);
}

DocumentWindow* MdiMainWindow::OpenWindow(Document& document,
                                          const DocumentTemplate& documentTemplate) {
    Entry* entry = Find(document);
    if (entry == nullptr) {
        return nullptr;
    }
    ViewWidget* view = documentTemplate.NewView(document, nullptr);
    if (view == nullptr) {
        return nullptr;
    }
    if (auto* scrolling = qobject_cast<ScrollingView*>(view)) {
        scrolling->SetZoom(KeptZoom(settings_, ViewKind(*scrolling)));
    }
    auto* window = new DocumentWindow(document, documentTemplate, view,
                                      [this](DocumentWindow* w) { WindowGone(w); });
    entry->windows.push_back(window);
    Retitle(*entry);
    area_->addSubWindow(window);
    // As large as the view wants, within the area; cascaded below the windows already open.
    const QSize room = area_->viewport()->size();
    QSize size = window->sizeHint().expandedTo(QSize(200, 150));
    if (room.width() > 200 && room.height() > 150) {
        size = size.boundedTo(room);
    }
    window->resize(size);
    emit viewCreated(view);
    // The initial update comes before the window is shown and takes the focus, so that what
    // the view draws on gaining the focus is not thrown away by its first erase.
    view->OnInitialUpdate();
    window->show();
    ActivateWindow(*window);
    return window;
}

DocumentWindow* MdiMainWindow::ActiveDocumentWindow() const {
    // A closed window stays until its deferred deletion; it is no longer active.
    return active_ != nullptr && !active_->isHidden() ? active_ : nullptr;
}

void MdiMainWindow::ActivateWindow(DocumentWindow& window) {
    area_->setActiveSubWindow(&window);
    // While the main window itself is not active Qt may not report the activation.
    if (active_ != &window) {
        SubWindowActivated(&window);
    }
    if (window.view() != nullptr) {
        window.view()->setFocus();
    }
}

Zoom MdiMainWindow::ActiveKindZoom() const {
    const DocumentWindow* window = ActiveDocumentWindow();
    const auto* view = window != nullptr ? qobject_cast<ScrollingView*>(window->view()) : nullptr;
    return view != nullptr ? view->CurrentZoom() : Zoom::Percent100;
}

void MdiMainWindow::SetActiveKindZoom(Zoom zoom) {
    const DocumentWindow* active = ActiveDocumentWindow();
    const auto* activeView =
        active != nullptr ? qobject_cast<ScrollingView*>(active->view()) : nullptr;
    if (activeView == nullptr) {
        return;
    }
    const QString kind = ViewKind(*activeView);
    KeepZoom(settings_, kind, zoom);
    for (const Entry& entry : entries_) {
        for (DocumentWindow* window : entry.windows) {
            auto* view = qobject_cast<ScrollingView*>(window->view());
            if (view != nullptr && ViewKind(*view) == kind) {
                view->SetZoom(zoom);
            }
        }
    }
}

std::vector<Document*> MdiMainWindow::Documents() const {
    std::vector<Document*> out;
    for (const Entry& e : entries_) {
        out.push_back(e.document.get());
    }
    return out;
}

std::vector<DocumentWindow*> MdiMainWindow::WindowsOf(const Document& document) const {
    const Entry* entry = Find(document);
    return entry != nullptr ? entry->windows : std::vector<DocumentWindow*>{};
}

void MdiMainWindow::CloseDocument(Document& document) {
    // Deleting the last window destroys the document (WindowGone), so work on a copy.
    const std::vector<DocumentWindow*> windows = WindowsOf(document);
    for (DocumentWindow* window : windows) {
        delete window;
    }
}

void MdiMainWindow::CloseAllDocuments() {
    while (!entries_.empty()) {
        Entry& last = entries_.back();
        if (last.windows.empty()) {
            entries_.pop_back();
            continue;
        }
        CloseDocument(*last.document);
    }
}

void MdiMainWindow::WindowGone(DocumentWindow* window) {
    if (active_ == window) {
        active_ = nullptr;
    }
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        auto& windows = it->windows;
        const auto found = std::find(windows.begin(), windows.end(), window);
        if (found == windows.end()) {
            continue;
        }
        windows.erase(found);
        if (!windows.empty()) {
            Retitle(*it);
            break;
        }
        // The document goes with its last window. Move it out first: its destructor may look
        // at the list of documents.
        std::unique_ptr<Document> document = std::move(it->document);
        entries_.erase(it);
        document.reset();
        if (!closing_) {
            if (entries_.empty()) {
                UpdateMenus();
            }
            emit documentCountChanged(static_cast<int>(entries_.size()));
        }
        break;
    }
    if (closing_) {
        return;
    }
    if (active_ == nullptr) {
        // The most recently active of the remaining windows takes over.
        for (QMdiSubWindow* other : area_->subWindowList(QMdiArea::ActivationHistoryOrder)) {
            auto* candidate = qobject_cast<DocumentWindow*>(other);
            if (candidate != nullptr && candidate != window && !candidate->isHidden()) {
                active_ = candidate;
            }
        }
        if (active_ != nullptr) {
            emit documentWindowActivated(active_);
        }
    }
    UpdateCaption();
}

void MdiMainWindow::Retitle(const Entry& entry) {
    const QString title = QString::fromStdString(entry.document->Title());
    const std::size_t n = entry.windows.size();
    for (std::size_t i = 0; i < n; ++i) {
        entry.windows[i]->setWindowTitle(n == 1 ? title : title + QStringLiteral(":%1").arg(i + 1));
    }
    UpdateCaption();
}

void MdiMainWindow::UpdateCaption() {
    const DocumentWindow* active = ActiveDocumentWindow();
    setWindowTitle(active == nullptr ? caption_
                                     : caption_ + QStringLiteral(" - ") + active->windowTitle());
}

void MdiMainWindow::SubWindowActivated(QMdiSubWindow* window) {
    auto* documentWindow = qobject_cast<DocumentWindow*>(window);
    if (documentWindow == nullptr || closing_) {
        return; // the main window was deactivated: the last active window stays active
    }
    bool known = false;
    for (const Entry& e : entries_) {
        for (const DocumentWindow* w : e.windows) {
            known = known || w == documentWindow;
        }
    }
    if (!known) {
        return;
    }
    active_ = documentWindow;
    UpdateCaption();
    emit documentWindowActivated(documentWindow);
}

void MdiMainWindow::NewWindow() {
    if (DocumentWindow* active = ActiveDocumentWindow()) {
        OpenWindow(active->document(), active->documentTemplate());
    }
}

void MdiMainWindow::Cascade() {
    area_->cascadeSubWindows();
}

void MdiMainWindow::Tile() {
    area_->tileSubWindows();
}

void MdiMainWindow::ArrangeIcons() {
    // Minimised windows are lined up along the bottom edge, left to right.
    int x = 0;
    for (QMdiSubWindow* window : area_->subWindowList()) {
        if (window->isMinimized()) {
            window->move(x, area_->viewport()->height() - window->height());
            x += window->width();
        }
    }
}

void MdiMainWindow::CloseActiveWindow() {
    area_->closeActiveSubWindow();
}

void MdiMainWindow::SetMenus(std::vector<QMenu*> withoutDocuments,
                             std::vector<QMenu*> withDocuments) {
    menusWithout_ = std::move(withoutDocuments);
    menusWith_ = std::move(withDocuments);
    UpdateMenus();
}

void MdiMainWindow::UpdateMenus() {
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* menu : entries_.empty() ? menusWithout_ : menusWith_) {
        bar->addMenu(menu);
    }
}

bool MdiMainWindow::event(QEvent* event) {
    // Menu prompts are shown in the first status pane by the frame, not as temporary
    // messages that would hide the other panes.
    if (event->type() == QEvent::StatusTip) {
        return true;
    }
    return QMainWindow::event(event);
}

} // namespace framework
