<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AlbumPage</name>
    <message>
        <source>sort</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmptyListHint</name>
    <message>
        <source>There is no server yet: add one on the account page.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeroBannerCard</name>
    <message>
        <source>Double tap to view details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Featured: %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <source>Nothing watched yet: what you start playing shows here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>Orvane plays the films and series of your own media server. Add a server to see its libraries here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a server</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginView</name>
    <message>
        <source>Tick the agreement to continue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaBackdropListView</name>
    <message>
        <source>backdrop %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaPage</name>
    <message>
        <source>favourite</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RefreshButton</name>
    <message>
        <source>refresh</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RestivaError</name>
    <message>
        <source>URL is not valid: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameters could not be encoded: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Response could not be serialized, input data was nil or zero length.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer could not be decoded: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Response status code was unacceptable: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The value could not be encoded as JSON: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StarPage</name>
    <message>
        <source>No favourites yet: the heart on an item&apos;s page adds it here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StoreFailureWindow</name>
    <message>
        <source>Orvane cannot start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TVErrorAlertView</name>
    <message>
        <source>Context: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TVStorageWarningView</name>
    <message>
        <source>Critical Storage Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low Storage Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free Space: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Cache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
