#pragma once
// A modal dialog laid out from a template: every control is placed at its rectangle in dialog
// units, converted with the metrics of the dialog font, and can be found by its id.
//
// Paths: opening (the members go into the controls, then Opening()), OK (button 1, the
// default button, or Enter: OnOk(), by default the checked exchange and close), and Cancel
// (button 2, Escape or the close box: OnCancel(), by default close). A failed check shows the
// standard message through the dialog's MessagePresenter and keeps the dialog open with the
// offending edit focused and its text selected.

#include "framework/dialogs/data_exchange.h"
#include "framework/dialogs/dialog_template.h"
#include "framework/dialogs/dialog_units.h"

#include <QDialog>
#include <map>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;

namespace framework::dialogs {

class DropDownList;
class MessagePresenter;

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~TemplateDialog() override;

    // The control with this id, or nullptr (also for kNoId).
    QWidget* Control(int id) const;
    QLineEdit* Edit(int id) const;
    DropDownList* List(int id) const;
    QAbstractButton* Button(int id) const;

    const DialogUnits& Units() const { return units_; }

    // Where validation messages go; the standard message box unless replaced. Not owned.
    void SetMessagePresenter(MessagePresenter& presenter) { messages_ = &presenter; }

    // The accept and cancel paths, also reached from the buttons and keys.
    void accept() override;
    void reject() override;
    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    DataExchange& Exchange() { return exchange_; }

    // After the members have gone into the controls, before the dialog shows.
    virtual void Opening() {}
    virtual void OnOk();
    virtual void OnCancel();

    // Controls into members with the checks. Returns false after showing the message.
    bool SaveMembers();
    void CloseWithOk() { done(Accepted); }
    void CloseWithCancel() { done(Rejected); }

private:
    void Open();
    QWidget* CreateControl(const ControlTemplate& control);

    DialogUnits units_;
    DataExchange exchange_;
    MessagePresenter* messages_;
    std::map<int, QWidget*> controls_;
    std::vector<QWidget*> order_; // template order, for the first focus
    QButtonGroup* radioGroup_ = nullptr;
    bool open_ = false;
};

} // namespace framework::dialogs
