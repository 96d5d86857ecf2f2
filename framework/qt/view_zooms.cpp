/*
 * Translates zooms to words in the settings and back through one table, so reading and writing
 * cannot disagree. Each kind of view has its own key in one group.
 */
#include "framework/qt/view_zooms.h"

#include <QMetaObject>
#include <QSettings>
#include <array>
#include <utility>

namespace framework {

namespace {
const QString kGroup = QStringLiteral("View Zoom");

// These words are stored in users' settings: if one is changed, zooms kept under the old word read
// back as 100 %.
constexpr std::array<std::pair<Zoom, const char*>, 4> kNames{{{Zoom::Percent100, "100"},
                                                              {Zoom::Percent150, "150"},
                                                              {Zoom::Percent200, "200"},
                                                              {Zoom::Fit, "fit"}}};
} // namespace

QString ViewKind(const ScrollingView& view) {
    // metaObject() is virtual, so this names the derived class of the view, provided that class
    // declares Q_OBJECT.
    return QString::fromLatin1(view.metaObject()->className());
}

Zoom KeptZoom(const QSettings* settings, const QString& kind) {
    if (settings == nullptr) {
        return Zoom::Percent100;
    }
    const QString name = settings->value(kGroup + QLatin1Char('/') + kind).toString();
    for (const auto& [zoom, text] : kNames) {
        if (name == QLatin1String(text)) {
            return zoom;
        }
    }
    return Zoom::Percent100;
}

void KeepZoom(QSettings* settings, const QString& kind, Zoom zoom) {
    if (settings == nullptr) {
        return;
    }
    for (const auto& [choice, text] : kNames) {
        // A zoom without a table entry writes nothing and leaves the kept one as it was.
        if (choice == zoom) {
            settings->setValue(kGroup + QLatin1Char('/') + kind, QLatin1String(text));
        }
    }
}

} // namespace framework
