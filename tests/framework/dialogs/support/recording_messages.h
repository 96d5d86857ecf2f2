#pragma once
// A message presenter that records the texts instead of opening a modal box.

#include "framework/dialogs/message_presenter.h"

#include <QStringList>

namespace dialogstest {

class RecordingMessages : public framework::dialogs::MessagePresenter {
public:
    QStringList shown;
    void ShowMessage(QWidget*, const QString& text) override { shown << text; }
};

} // namespace dialogstest
