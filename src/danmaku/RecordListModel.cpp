#include "danmaku/RecordListModel.h"

#include "moc_RecordListModel.cpp"
