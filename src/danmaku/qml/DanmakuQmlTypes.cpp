#include "danmaku/qml/DanmakuQmlTypes.h"

#include "moc_DanmakuQmlTypes.cpp"
