/*
 * The template's text is split into its five fields once, at construction; after that the two
 * stored factories do the work, and an empty factory yields nullptr.
 */
#include "framework/qt/document_template.h"

#include "framework/qt/view_widget.h"

#include <vector>

namespace framework {

DocumentStrings DocumentStrings::Parse(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // With <=, a text that is empty or ends in a newline still yields its last, empty field.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            break;
        }
        fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Missing fields become empty and extra ones are dropped: "\nLive\nQUIVEX Document\n" splits
    // into four, and the fifth is added here.
    fields.resize(5);
    return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

DocumentTemplate::DocumentTemplate(int resourceId, std::string_view strings,
                                   DocumentFactory makeDocument, ViewFactory makeView)
    : resourceId_(resourceId), strings_(DocumentStrings::Parse(strings)),
      makeDocument_(std::move(makeDocument)), makeView_(std::move(makeView)) {}

std::unique_ptr<Document> DocumentTemplate::NewDocument() const {
    return makeDocument_ ? makeDocument_() : nullptr;
}

ViewWidget* DocumentTemplate::NewView(Document& document, QWidget* parent) const {
    return makeView_ ? makeView_(document, parent) : nullptr;
}

} // namespace framework
