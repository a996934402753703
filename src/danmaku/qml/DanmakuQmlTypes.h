/*
 * Makes five model classes known to QML through memberless structs whose macros register the
 * foreign class: two under a name, three anonymously.
 */
#pragma once

#include "danmaku/DanDanAnimeListModel.h"
#include "danmaku/DanDanEpisodeListModel.h"
#include "danmaku/DanmakuItemModel.h"
#include "danmaku/DanmakuSearchViewModel.h"
#include "danmaku/DanmakuViewModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The search sheet makes its own model, one per presentation.
struct DanmakuSearchViewModelForQml
{
    // Without this moc skips the struct, and the registration macros below it have no effect.
    Q_GADGET
    QML_FOREIGN(orvane::DanmakuSearchViewModel)
    QML_NAMED_ELEMENT(DanmakuSearchViewModel)
};

// The player's scheduler, handed to the overlay.
struct DanmakuViewModelForQml
{
    Q_GADGET
    QML_FOREIGN(orvane::DanmakuViewModel)
    QML_NAMED_ELEMENT(DanmakuViewModel)
    QML_UNCREATABLE("The player makes its comment scheduler.")
};

struct DanmakuItemModelForQml
{
    Q_GADGET
    QML_FOREIGN(orvane::DanmakuItemModel)
    QML_ANONYMOUS
};

// Anonymous: QML can read a list handed to it through a property, but cannot name or create one.
struct DanDanAnimeListModelForQml
{
    Q_GADGET
    QML_FOREIGN(orvane::DanDanAnimeListModel)
    QML_ANONYMOUS
};

struct DanDanEpisodeListModelForQml
{
    Q_GADGET
    QML_FOREIGN(orvane::DanDanEpisodeListModel)
    QML_ANONYMOUS
};

} // namespace orvane
