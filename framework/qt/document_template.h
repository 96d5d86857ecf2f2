#pragma once
// A document template: the strings that describe a kind of document and how to make such a
// document and a view for one of its windows.

#include "framework/document.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace framework {

class ViewWidget;

// The newline-separated fields of a template's strings, e.g. "\nLive\nQUIVEX Document\n".
struct DocumentStrings {
    std::string windowTitle;     // field 0
    std::string documentName;    // field 1: the title of new documents
    std::string newName;         // field 2: the name in the New list; empty: not offered there
    std::string filterName;      // field 3, e.g. "Configuration (*.cfg)"
    std::string filterExtension; // field 4, e.g. ".cfg"

    static DocumentStrings Parse(std::string_view text);
};

class DocumentTemplate {
public:
    // Makes a new, initialised document; nullptr when that fails.
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    // Makes a view of `document` for a new window.
    using ViewFactory = std::function<ViewWidget*(Document& document, QWidget* parent)>;

    DocumentTemplate(int resourceId, std::string_view strings, DocumentFactory makeDocument,
                     ViewFactory makeView);

    int ResourceId() const { return resourceId_; }
    const DocumentStrings& Strings() const { return strings_; }

    std::unique_ptr<Document> NewDocument() const;
    ViewWidget* NewView(Document& document, QWidget* parent) const;

private:
    int resourceId_;
    DocumentStrings strings_;
    DocumentFactory makeDocument_;
    ViewFactory makeView_;
};

} // namespace framework
