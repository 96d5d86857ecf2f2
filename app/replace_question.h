#pragma once
// Whether an existing file may be replaced: the question a save prompt asks, for a name a
// command completes after the prompt has answered (an export adds its extension).

#include <QPointer>
#include <QWidget>
#include <string>

namespace app {

class ReplaceQuestion {
public:
    virtual ~ReplaceQuestion() = default;
    // True when the user agrees to replace the file at `path`, which exists; `title` is the
    // caption of the prompt the name came from.
    virtual bool MayReplace(const std::string& title, const std::string& path) = 0;
};

// The file dialog's own question, in its own words, modal to `parent`; No is the default.
class QtReplaceQuestion : public ReplaceQuestion {
public:
    explicit QtReplaceQuestion(QWidget* parent) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    bool MayReplace(const std::string& title, const std::string& path) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace app
