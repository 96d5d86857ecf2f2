#pragma once
// A document and the views that show it. A document tells all its views to update with a
// small integer hint; what a hint means is up to the document class that uses it.

#include <string>
#include <vector>

namespace framework {

class Document;

// Something that shows a document. Views register with the document they show.
class View {
public:
    virtual ~View() = default;
    // Called by Document::UpdateAllViews for every view except the sender.
    virtual void OnUpdate(Document& document, int hint) = 0;
};

class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document() = default;

    // Views are not owned; a view removes itself before it goes away.
    void AddView(View& view);
    void RemoveView(View& view);
    const std::vector<View*>& Views() const { return views_; }

    // Tells every view but `sender` to update with `hint`, in the order they were added.
    void UpdateAllViews(int hint, View* sender = nullptr);

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    // The absolute path of the file the document was opened from; empty for a new document.
    // It goes with the document, so a closed document's path is forgotten with it.
    const std::string& PathName() const { return pathName_; }
    void SetPathName(std::string path) { pathName_ = std::move(path); }

private:
    std::vector<View*> views_;
    std::string title_;
    std::string pathName_;
};

} // namespace framework
