<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AboutSettingsView</name>
    <message>
        <source>about</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Orvane</source>
        <translation>Orvane</translation>
    </message>
    <message>
        <source>更新内容</source>
        <translation>What&apos;s new</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>User guide</translation>
    </message>
    <message>
        <source>app.linkTitle</source>
        <translation>Source code</translation>
    </message>
    <message>
        <source>服务协议</source>
        <translation>Terms of service</translation>
    </message>
    <message>
        <source>开源仓库</source>
        <translation>Source repository</translation>
    </message>
    <message>
        <source>app.link</source>
        <translation>app.link</translation>
    </message>
    <message>
        <source>隐私协议</source>
        <translation>Privacy agreement</translation>
    </message>
    <message>
        <source>客户服务: </source>
        <translation>Customer service: </translation>
    </message>
    <message>
        <source>app.legal.info</source>
        <translation>Legal information</translation>
    </message>
    <message>
        <source>算法备案信息 &gt;</source>
        <translation>Algorithm filing information &gt;</translation>
    </message>
</context>
<context>
    <name>AccountDeleteDialog</name>
    <message>
        <source>您确定要删除站点 &quot;%1&quot; 吗？此操作不可恢复.</source>
        <translation>Delete the site &quot;%1&quot;? This cannot be undone.</translation>
    </message>
    <message>
        <source>confirm_delete</source>
        <translation>Delete this site?</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>AccountPage</name>
    <message>
        <source>settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>add_new_site</source>
        <translation>Add a Site</translation>
    </message>
    <message>
        <source>site_not_reachable</source>
        <translation>Not reachable</translation>
    </message>
    <message>
        <source>点击窗口右上角➕添加新站点</source>
        <translation>No sites yet. Press ➕ at the top to add one.</translation>
    </message>
</context>
<context>
    <name>AddDataSourceView</name>
    <message>
        <source>add_datasource</source>
        <translation>Add Source</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>datasource_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>添加IPTV数据源</source>
        <translation>Add an IPTV Source</translation>
    </message>
    <message>
        <source>输入M3U播放列表的名称和URL地址</source>
        <translation>Enter a name and the URL of the M3U playlist</translation>
    </message>
    <message>
        <source>例如：央视频道</source>
        <translation>For example: News channels</translation>
    </message>
    <message>
        <source>M3U播放列表URL</source>
        <translation>M3U playlist URL</translation>
    </message>
    <message>
        <source>预设数据源</source>
        <translation>Preset sources</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>How it works</translation>
    </message>
    <message>
        <source>获取M3U播放列表</source>
        <translation>Get an M3U playlist</translation>
    </message>
    <message>
        <source>从IPTV服务提供商获取M3U格式的播放列表URL</source>
        <translation>Get the URL of an M3U playlist from your IPTV provider</translation>
    </message>
    <message>
        <source>输入信息</source>
        <translation>Enter the details</translation>
    </message>
    <message>
        <source>为数据源起一个容易识别的名称，并输入完整的URL地址</source>
        <translation>Give the source a name you will recognise and enter the complete URL</translation>
    </message>
    <message>
        <source>验证和添加</source>
        <translation>Check and add</translation>
    </message>
    <message>
        <source>系统会自动验证播放列表的有效性，验证通过后即可添加</source>
        <translation>The playlist is checked automatically; once it passes, it can be added</translation>
    </message>
</context>
<context>
    <name>AddDriveDialog</name>
    <message>
        <source>add_cloud_drive</source>
        <translation>Add Drive</translation>
    </message>
    <message>
        <source>cloud_drive_type</source>
        <translation>Drive Type</translation>
    </message>
    <message>
        <source>note</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>为这个网盘起个名字（可选）</source>
        <translation>Give this drive a name (optional)</translation>
    </message>
    <message>
        <source>server_address</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>username</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>输入用户名</source>
        <translation>Enter user name</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>enter_password</source>
        <translation>Enter password</translation>
    </message>
    <message>
        <source>add</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>AlbumPage</name>
    <message>
        <source>sort</source>
        <translation>Sort</translation>
    </message>
</context>
<context>
    <name>AnimationPreviewSheet</name>
    <message>
        <source>动画预览</source>
        <translation>Animation preview</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>加载中...</source>
        <translation>Loading…</translation>
    </message>
</context>
<context>
    <name>AnimeSearchResultCell</name>
    <message>
        <source>unknown_anime</source>
        <translation>Untitled anime</translation>
    </message>
    <message>
        <source>共 %lld 集</source>
        <translation>%lld episodes</translation>
    </message>
</context>
<context>
    <name>AppearancesSettingsView</name>
    <message>
        <source>app.page.appearance-config</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>app.theme-config</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>app.theme.appearance</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>app.theme.auto</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>app.theme.light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>app.theme.dark</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>app.font-config</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>app.page.font-style</source>
        <translation>Font family</translation>
    </message>
    <message>
        <source>media.tag-color</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>media.tag.color-title</source>
        <translation>Tag colour</translation>
    </message>
    <message>
        <source>media.tag.color</source>
        <translation>Colourful</translation>
    </message>
    <message>
        <source>media.tag.pure</source>
        <translation>Plain</translation>
    </message>
    <message>
        <source>app.background-style</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>app.background-type</source>
        <translation>Background type</translation>
    </message>
    <message>
        <source>app.background.image</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>app.background.color</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>app.background.disable</source>
        <translation>None</translation>
    </message>
    <message>
        <source>page.home.menu</source>
        <translation>Home menu</translation>
    </message>
    <message>
        <source>location</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>侧边</source>
        <translation>Side</translation>
    </message>
    <message>
        <source>顶部</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>player.control-bar</source>
        <translation>Player control bar</translation>
    </message>
    <message>
        <source>布局样式</source>
        <translation>Layout style</translation>
    </message>
    <message>
        <source>Orvane 风格</source>
        <translation>Orvane style</translation>
    </message>
    <message>
        <source>Apple 风格</source>
        <translation>Apple style</translation>
    </message>
    <message>
        <source>Bilibili 风格</source>
        <translation>Bilibili style</translation>
    </message>
    <message>
        <source>app.page.config</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>page.scroll.hide-list-scrollbar</source>
        <translation>Hide list scroll bars</translation>
    </message>
    <message>
        <source>page.animation.show-center-loading</source>
        <translation>Show loading animation</translation>
    </message>
    <message>
        <source>page.scroll.mini-tabbar</source>
        <translation>Shrink the tab bar while scrolling</translation>
    </message>
    <message>
        <source>page.scroll.pulldown-refresh</source>
        <translation>Pull down to refresh</translation>
    </message>
    <message>
        <source>page.tabbar.hide-in-second-page</source>
        <translation>Hide the tab bar on inner pages</translation>
    </message>
    <message>
        <source>media-card.config</source>
        <translation>Media cards</translation>
    </message>
    <message>
        <source>home.media-card.show-unwatch-count</source>
        <translation>Show unwatched count</translation>
    </message>
    <message>
        <source>home.media-card.show-media-rating</source>
        <translation>Show rating</translation>
    </message>
    <message>
        <source>media-card.reduce-card-effect</source>
        <translation>Reduce card effects</translation>
    </message>
    <message>
        <source>player.loading-animation</source>
        <translation>Loading animation</translation>
    </message>
    <message>
        <source>动画类型</source>
        <translation>Animation source</translation>
    </message>
    <message>
        <source>内置</source>
        <translation>Built-in</translation>
    </message>
    <message>
        <source>file</source>
        <translation>File</translation>
    </message>
    <message>
        <source>网址</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>选择动画</source>
        <translation>Choose animation</translation>
    </message>
    <message>
        <source>未选择文件</source>
        <translation>No file chosen</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>输入动画 URL</source>
        <translation>Enter the animation&apos;s URL</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>预览动画</source>
        <translation>Preview animation</translation>
    </message>
    <message>
        <source>配置错误</source>
        <translation>Configuration error</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AudioSettingsView</name>
    <message>
        <source>音频</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>声音增强</source>
        <translation>Sound enhancement</translation>
    </message>
    <message>
        <source>禁用音频</source>
        <translation>Disable audio</translation>
    </message>
</context>
<context>
    <name>CacheSettingsView</name>
    <message>
        <source>缓存</source>
        <translation>Cache</translation>
    </message>
    <message>
        <source>图片偏好</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>清理图片缓存</source>
        <translation>Clear picture cache</translation>
    </message>
</context>
<context>
    <name>CloudSyncSettingsView</name>
    <message>
        <source>同步数据</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>站点备份</source>
        <translation>Site backup</translation>
    </message>
    <message>
        <source>备份方式</source>
        <translation>Backup method</translation>
    </message>
    <message>
        <source>iCloud</source>
        <translation>This device</translation>
    </message>
    <message>
        <source>WebDav</source>
        <translation>WebDav</translation>
    </message>
    <message>
        <source>file</source>
        <translation>File</translation>
    </message>
    <message>
        <source>备份还原</source>
        <translation>Backup and restore</translation>
    </message>
    <message>
        <source>backup</source>
        <translation>Back Up</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>guest</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>enter_password</source>
        <translation>Enter password</translation>
    </message>
    <message>
        <source>应用数据</source>
        <translation>App data</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>确认重置</source>
        <translation>Confirm reset</translation>
    </message>
    <message>
        <source>您确定要重置应用数据吗？此操作不可恢复.</source>
        <translation>Reset the app&apos;s data? This cannot be undone.</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>操作结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ContinueWatchingView</name>
    <message>
        <source>continue_watching_tv</source>
        <translation>Continue Watching</translation>
    </message>
</context>
<context>
    <name>DanmakuSearchView</name>
    <message>
        <source>弹幕搜索</source>
        <translation>Danmaku search</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>搜索动画名称</source>
        <translation>Anime name</translation>
    </message>
    <message>
        <source>search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>搜索中...</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>输入动画名称进行搜索</source>
        <translation>Enter an anime name to search</translation>
    </message>
    <message>
        <source>搜索弹弹Play数据库中的弹幕</source>
        <translation>Searches the danmaku of the comment service&apos;s database</translation>
    </message>
    <message>
        <source>unknown_anime</source>
        <translation>Untitled anime</translation>
    </message>
    <message>
        <source>共 %lld 集</source>
        <translation>%lld episodes</translation>
    </message>
    <message>
        <source>返回搜索</source>
        <translation>Back to search</translation>
    </message>
    <message>
        <source>弹幕服务拒绝了这次搜索</source>
        <translation>The comment service refused this search.</translation>
    </message>
    <message>
        <source>尚未设置弹幕服务地址，请在设置中填写</source>
        <translation>No comment service is set. Enter its address under Settings, Other.</translation>
    </message>
    <message>
        <source>无法连接弹幕服务，请检查网络连接</source>
        <translation>Cannot reach the comment service. Check the network connection.</translation>
    </message>
    <message>
        <source>弹幕服务出错（HTTP %1）</source>
        <translation>The comment service failed (HTTP %1).</translation>
    </message>
    <message>
        <source>无法读取弹幕服务的回答</source>
        <translation>The comment service&apos;s answer could not be read.</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Try again</translation>
    </message>
</context>
<context>
    <name>DanmakuTrackSection</name>
    <message>
        <source>弹幕显示</source>
        <translation>Show danmaku</translation>
    </message>
</context>
<context>
    <name>DataSourceRow</name>
    <message>
        <source>%1 个频道</source>
        <translation>Channels: %1</translation>
    </message>
    <message>
        <source>enabled</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>更新时间: %1</source>
        <translation>Updated: %1</translation>
    </message>
    <message>
        <source>refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>频道数量</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>分类数量</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>创建时间</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>频道分类:</source>
        <translation>Channel categories:</translation>
    </message>
</context>
<context>
    <name>DownloadFolderSheet</name>
    <message>
        <source>no_sub_folders</source>
        <translation>No folders in here</translation>
    </message>
    <message>
        <source>parent_folder</source>
        <translation>Up one folder</translation>
    </message>
    <message>
        <source>select_download_directory</source>
        <translation>Folder on the aria2 machine</translation>
    </message>
    <message>
        <source>use_this_folder</source>
        <translation>Use this folder</translation>
    </message>
</context>
<context>
    <name>DownloadItemView</name>
    <message>
        <source>resume</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>DownloadPage</name>
    <message>
        <source>download_management</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>aria2_connection_settings</source>
        <translation>aria2 connection</translation>
    </message>
    <message>
        <source>HTTP URL:</source>
        <translation>HTTP URL:</translation>
    </message>
    <message>
        <source>http://127.0.0.1:6800/jsonrpc</source>
        <translation>http://127.0.0.1:6800/jsonrpc</translation>
    </message>
    <message>
        <source>aria2_insecure_endpoint</source>
        <translation>This address is not on this machine and is not encrypted: the secret and your links travel in the clear.</translation>
    </message>
    <message>
        <source>Secret Token:</source>
        <translation>Secret Token:</translation>
    </message>
    <message>
        <source>enter_aria2c_secret_optional</source>
        <translation>aria2 secret (optional)</translation>
    </message>
    <message>
        <source>auto_connect_colon</source>
        <translation>Connect on start:</translation>
    </message>
    <message>
        <source>add_download</source>
        <translation>Add download</translation>
    </message>
    <message>
        <source>download_link_colon</source>
        <translation>Link:</translation>
    </message>
    <message>
        <source>enter_download_link_http_ftp_magnet</source>
        <translation>HTTP, FTP or magnet link</translation>
    </message>
    <message>
        <source>download_directory_colon</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>select_download_directory</source>
        <translation>Folder on the aria2 machine</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>download_list</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>no_download_tasks</source>
        <translation>No downloads</translation>
    </message>
    <message>
        <source>connect_to_aria2c_and_add_tasks</source>
        <translation>Connect to aria2 and add a link.</translation>
    </message>
    <message>
        <source>处理中...</source>
        <translation>Working…</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>download_list_cut_short</source>
        <translation>Showing the first %1 tasks of each list</translation>
    </message>
    <message>
        <source>add_a_link_to_download</source>
        <translation>Add a link above to start a download.</translation>
    </message>
</context>
<context>
    <name>DriveManagementPage</name>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>cloud_drive_management</source>
        <translation>Manage Drives</translation>
    </message>
    <message>
        <source>done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>暂无云盘</source>
        <translation>No drives yet</translation>
    </message>
    <message>
        <source>返回主页面添加你的第一个云盘</source>
        <translation>Go back to the drive page to add your first drive</translation>
    </message>
    <message>
        <source>编辑备注</source>
        <translation>Edit Remark</translation>
    </message>
    <message>
        <source>为云盘设置一个便于识别的备注名称</source>
        <translation>Give the drive a remark that is easy to recognise</translation>
    </message>
    <message>
        <source>note</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>删除云盘</source>
        <translation>Delete Drive</translation>
    </message>
    <message>
        <source>确定要删除云盘 &quot;%1&quot; 吗？此操作无法撤销。</source>
        <translation>Delete the drive &quot;%1&quot;? This cannot be undone.</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>DriveManagementRow</name>
    <message>
        <source>未命名云盘</source>
        <translation>Unnamed Drive</translation>
    </message>
    <message>
        <source>当前使用</source>
        <translation>In Use</translation>
    </message>
    <message>
        <source>编辑备注</source>
        <translation>Edit Remark</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>DrivePage</name>
    <message>
        <source>cloud_drive</source>
        <translation>Drives</translation>
    </message>
    <message>
        <source>add_cloud_drive</source>
        <translation>Add Drive</translation>
    </message>
    <message>
        <source>manage</source>
        <translation>Manage</translation>
    </message>
    <message>
        <source>切换网盘</source>
        <translation>Switch Drive</translation>
    </message>
    <message>
        <source>drive_list_credentials</source>
        <translation>The server refused the saved user name or password.</translation>
    </message>
    <message>
        <source>drive_list_no_access</source>
        <translation>This account has no access to this folder.</translation>
    </message>
    <message>
        <source>drive_list_not_found</source>
        <translation>Not found: this folder is not on the server.</translation>
    </message>
    <message>
        <source>drive_list_server_failed</source>
        <translation>The server could not list this folder.</translation>
    </message>
    <message>
        <source>drive_list_server_failed_status</source>
        <translation>The server could not list this folder (error %1).</translation>
    </message>
    <message>
        <source>drive_list_no_answer</source>
        <translation>The server did not answer. Check that it is running and reachable.</translation>
    </message>
    <message>
        <source>drive_list_too_large</source>
        <translation>The server&apos;s answer for this folder is too large.</translation>
    </message>
    <message>
        <source>drive_list_cut_short</source>
        <translation>Only part of this folder is shown: it holds more entries than one list takes, or the server did not page them as asked.</translation>
    </message>
    <message>
        <source>drive_list_page_missing</source>
        <translation>Part of this folder is missing: the server did not answer for some of its entries. Retry to list it again.</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>EditDataSourceView</name>
    <message>
        <source>编辑数据源</source>
        <translation>Edit Source</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>数据源信息</source>
        <translation>Source details</translation>
    </message>
    <message>
        <source>note</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>验证</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>输入有效</source>
        <translation>Input is valid</translation>
    </message>
</context>
<context>
    <name>EmptyListHint</name>
    <message>
        <source>There is no server yet: add one on the account page.</source>
        <translation>There is no server yet: add one on the account page.</translation>
    </message>
</context>
<context>
    <name>EpisodeCell</name>
    <message>
        <source>剧集标识 %lld</source>
        <translation>Episode ID %lld</translation>
    </message>
    <message>
        <source>select</source>
        <translation>Select</translation>
    </message>
</context>
<context>
    <name>HeroBannerCard</name>
    <message>
        <source>Double tap to view details</source>
        <translation>Double tap to view details</translation>
    </message>
    <message>
        <source>Featured: %1, %2</source>
        <translation>Featured: %1, %2</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <source>Nothing watched yet: what you start playing shows here.</source>
        <translation>Nothing watched yet: what you start playing shows here.</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>Orvane plays the films and series of your own media server. Add a server to see its libraries here.</source>
        <translation>Orvane plays the films and series of your own media server. Add a server to see its libraries here.</translation>
    </message>
    <message>
        <source>Add a server</source>
        <translation>Add a server</translation>
    </message>
    <message>
        <source>lan_services</source>
        <translation>Devices on This Network</translation>
    </message>
</context>
<context>
    <name>IPTVAlert</name>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>IPTVHistoryRowView</name>
    <message>
        <source>最后播放: %1</source>
        <translation>Last played: %1</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>IPTVPlaybackHistoryView</name>
    <message>
        <source>播放历史</source>
        <translation>Playback History</translation>
    </message>
    <message>
        <source>最近播放</source>
        <translation>Recently Played</translation>
    </message>
    <message>
        <source>清除播放历史</source>
        <translation>Clear Playback History</translation>
    </message>
</context>
<context>
    <name>LanguageSettingsView</name>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>auto</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>元数据</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>音频</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>字幕</source>
        <translation>Subtitles</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>Simplified Chinese</translation>
    </message>
</context>
<context>
    <name>LiveTVPage</name>
    <message>
        <source>live_tv</source>
        <translation>Live TV</translation>
    </message>
    <message>
        <source>more</source>
        <translation>More</translation>
    </message>
    <message>
        <source>add_datasource</source>
        <translation>Add Source</translation>
    </message>
    <message>
        <source>manage_datasources</source>
        <translation>Manage Sources</translation>
    </message>
    <message>
        <source>refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>clear_search</source>
        <translation>Clear Search</translation>
    </message>
    <message>
        <source>加载中...</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>no_channels</source>
        <translation>No Channels</translation>
    </message>
    <message>
        <source>add_iptv_datasource_to_start</source>
        <translation>Add an IPTV playlist source to get started</translation>
    </message>
    <message>
        <source>no_matching_channels_found</source>
        <translation>No Matching Channels</translation>
    </message>
    <message>
        <source>try_adjusting_search_or_category</source>
        <translation>Try another search or category</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>m3u.error.network</source>
        <translation>Network error: %@</translation>
    </message>
    <message>
        <source>m3u.error.invalid_format</source>
        <translation>Not a valid M3U playlist</translation>
    </message>
    <message>
        <source>m3u.error.empty_content</source>
        <translation>The playlist is empty</translation>
    </message>
    <message>
        <source>m3u.error.encoding</source>
        <translation>The playlist&apos;s text encoding is not recognised</translation>
    </message>
    <message>
        <source>m3u.error.invalid_url</source>
        <translation>The playlist address is not valid</translation>
    </message>
    <message>
        <source>m3u.error.too_large</source>
        <translation>The playlist is larger than 256 MB and cannot be read</translation>
    </message>
</context>
<context>
    <name>LoginView</name>
    <message>
        <source>Tick the agreement to continue</source>
        <translation>Tick the agreement to continue</translation>
    </message>
    <message>
        <source>add_new_site</source>
        <translation>Add a Site</translation>
    </message>
    <message>
        <source>登录您的账户</source>
        <translation>Sign in to your account</translation>
    </message>
    <message>
        <source>site_name_optional</source>
        <translation>Site name (optional)</translation>
    </message>
    <message>
        <source>http://example.com:8096/</source>
        <translation>http://example.com:8096/</translation>
    </message>
    <message>
        <source>guest</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>enter_password</source>
        <translation>Enter password</translation>
    </message>
    <message>
        <source>已阅读并同意</source>
        <translation>I have read and agree to the </translation>
    </message>
    <message>
        <source>服务协议</source>
        <translation>Terms of service</translation>
    </message>
    <message>
        <source>and</source>
        <translation> and </translation>
    </message>
    <message>
        <source>隐私政策</source>
        <translation>Privacy policy</translation>
    </message>
    <message>
        <source>添加中...</source>
        <translation>Adding…</translation>
    </message>
    <message>
        <source>登录中...</source>
        <translation>Signing in…</translation>
    </message>
    <message>
        <source>添加站点</source>
        <translation>Add Site</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Log In</translation>
    </message>
</context>
<context>
    <name>ManageDataSourcesView</name>
    <message>
        <source>manage_datasources</source>
        <translation>Manage Sources</translation>
    </message>
    <message>
        <source>done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>no_datasources</source>
        <translation>No sources</translation>
    </message>
    <message>
        <source>add_iptv_datasource_to_start</source>
        <translation>Add an IPTV playlist source to get started</translation>
    </message>
    <message>
        <source>add_datasource</source>
        <translation>Add Source</translation>
    </message>
    <message>
        <source>confirm_delete</source>
        <translation>Delete this source?</translation>
    </message>
    <message>
        <source>确定要删除数据源 &quot;%1&quot; 吗？这将同时删除所有相关频道。</source>
        <translation>Delete the source &quot;%1&quot;? All of its channels are deleted too.</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MediaBackdropListView</name>
    <message>
        <source>backdrop %1</source>
        <translation>backdrop %1</translation>
    </message>
</context>
<context>
    <name>MediaDetailHeader</name>
    <message>
        <source>Play from the beginning</source>
        <translation>Play from the beginning</translation>
    </message>
</context>
<context>
    <name>MediaPage</name>
    <message>
        <source>favourite</source>
        <translation>Favourite</translation>
    </message>
</context>
<context>
    <name>MobileRootPage</name>
    <message>
        <source>server_not_reachable</source>
        <translation>The server is not reachable</translation>
    </message>
</context>
<context>
    <name>NextEpisodeCard</name>
    <message>
        <source>Next episode</source>
        <translation>Next episode</translation>
    </message>
    <message>
        <source>Starts in %1 s</source>
        <translation>Starts in %1 s</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Orvane</name>
    <message>
        <source>aria2.connection.lost</source>
        <translation>Connection lost: %1</translation>
    </message>
    <message>
        <source>aria2 的任务列表超过 %1 MB，无法显示</source>
        <translation>aria2's task list is larger than %1 MB and cannot be shown.</translation>
    </message>
    <message>
        <source>无法读取 aria2 的任务列表：%1</source>
        <translation>Could not read aria2's task list: %1</translation>
    </message>
    <message>
        <source>参演人员</source>
        <translation>Cast</translation>
    </message>
    <message>
        <source>剧集信息</source>
        <translation>Seasons</translation>
    </message>
    <message>
        <source>类似剧集</source>
        <translation>More like this</translation>
    </message>
    <message>
        <source>播放速度</source>
        <translation>Playback speed</translation>
    </message>
    <message>
        <source>视频轨道</source>
        <translation>Video tracks</translation>
    </message>
    <message>
        <source>音频轨道</source>
        <translation>Audio tracks</translation>
    </message>
    <message>
        <source>字幕轨道</source>
        <translation>Subtitle tracks</translation>
    </message>
    <message>
        <source>字幕字体</source>
        <translation>Subtitle font</translation>
    </message>
    <message>
        <source>弹幕字体</source>
        <translation>Danmaku font</translation>
    </message>
    <message>
        <source>隐藏弹幕</source>
        <translation>Hide danmaku</translation>
    </message>
    <message>
        <source>显示弹幕</source>
        <translation>Show danmaku</translation>
    </message>
    <message>
        <source>弹幕轨道</source>
        <translation>Danmaku tracks</translation>
    </message>
    <message>
        <source>画面设置</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>旋转角度</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>缩放比例</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>重置画面</source>
        <translation>Reset picture</translation>
    </message>
    <message>
        <source>屏幕方向</source>
        <translation>Screen orientation</translation>
    </message>
    <message>
        <source>WebDav: 简单、通用</source>
        <translation>WebDav: simple and widely supported</translation>
    </message>
    <message>
        <source>WebDav可方便在不同平台间进行同步，请确保服务提供商安全可靠</source>
        <translation>WebDav syncs easily between platforms; make sure you trust the service provider</translation>
    </message>
    <message>
        <source>本地文件: 直接备份同步到本地文件</source>
        <translation>Local file: back up straight into a file</translation>
    </message>
    <message>
        <source>方便快捷，不需要登录同一个账户，也不需要网络连接</source>
        <translation>Quick and easy: no account and no network needed</translation>
    </message>
    <message>
        <source>MPV 是功能强大的跨平台媒体播放器</source>
        <translation>MPV is a powerful cross-platform media player</translation>
    </message>
    <message>
        <source>Mpv是一个用于命令行的免费（如自由）媒体播放器。它支持各种媒体文件格式、音频和视频编解码器以及字幕类型。</source>
        <translation>mpv is a free (as in freedom) media player for the command line. It supports a wide range of media file formats, audio and video codecs and subtitle types.</translation>
    </message>
    <message>
        <source>VLC: 简单、快速、强大</source>
        <translation>VLC: simple, fast, powerful</translation>
    </message>
    <message>
        <source>VLC 是一款自由、开源的跨平台多媒体播放器及框架，可播放大多数多媒体文件，以及 DVD、音频 CD、VCD 及各类流媒体协议。</source>
        <translation>VLC is a free and open-source cross-platform multimedia player and framework that plays most multimedia files as well as DVDs, audio CDs, VCDs and various streaming protocols.</translation>
    </message>
    <message>
        <source>IINA 是专为 macOS 设计的现代媒体播放器</source>
        <translation>IINA is a modern media player made for macOS</translation>
    </message>
    <message>
        <source>安装：brew install --cask iina</source>
        <translation>Install: brew install --cask iina</translation>
    </message>
    <message>
        <source>Metal: 苹果原生支持，效率较高，但存在兼容性问题，可能无法显示字幕</source>
        <translation>Metal: efficient, but with compatibility problems; subtitles may not show</translation>
    </message>
    <message>
        <source>可以调整视频窗口大小</source>
        <translation>The video window can be resized</translation>
    </message>
    <message>
        <source>Vulkan: 简单、快速、强大</source>
        <translation>Vulkan: simple, fast, powerful</translation>
    </message>
    <message>
        <source>调整视频窗口可能无法正常工作</source>
        <translation>Resizing the video window may not work</translation>
    </message>
    <message>
        <source>OpenGL: 兼容性比较好，但效率低</source>
        <translation>OpenGL: works almost everywhere, but less efficient</translation>
    </message>
    <message>
        <source>绝大部分设备都支持</source>
        <translation>Supported by nearly every device</translation>
    </message>
    <message>
        <source>无效的URL地址</source>
        <translation>Invalid URL</translation>
    </message>
    <message>
        <source>连接超时</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>无法找到服务器</source>
        <translation>Server not found</translation>
    </message>
    <message>
        <source>无法连接到服务器</source>
        <translation>Cannot connect to the server</translation>
    </message>
    <message>
        <source>网络连接丢失</source>
        <translation>The network connection was lost</translation>
    </message>
    <message>
        <source>没有网络连接</source>
        <translation>No network connection</translation>
    </message>
    <message>
        <source>请求无效</source>
        <translation>Bad request</translation>
    </message>
    <message>
        <source>需要登录</source>
        <translation>Sign-in required</translation>
    </message>
    <message>
        <source>禁止访问</source>
        <translation>Access forbidden</translation>
    </message>
    <message>
        <source>找不到该地址</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>请求超时</source>
        <translation>Request timed out</translation>
    </message>
    <message>
        <source>该地址已不存在</source>
        <translation>Gone</translation>
    </message>
    <message>
        <source>请求过多</source>
        <translation>Too many requests</translation>
    </message>
    <message>
        <source>服务器内部错误</source>
        <translation>Internal server error</translation>
    </message>
    <message>
        <source>网关错误</source>
        <translation>Bad gateway</translation>
    </message>
    <message>
        <source>服务暂不可用</source>
        <translation>Service unavailable</translation>
    </message>
    <message>
        <source>网关超时</source>
        <translation>Gateway timed out</translation>
    </message>
    <message>
        <source>请求被拒绝</source>
        <translation>Request refused</translation>
    </message>
    <message>
        <source>服务器出错</source>
        <translation>Server error</translation>
    </message>
    <message>
        <source>意外的回答</source>
        <translation>Unexpected answer</translation>
    </message>
    <message>
        <source>服务器回答 %1：%2</source>
        <translation>The server answered %1: %2</translation>
    </message>
    <message>
        <source>服务器响应错误</source>
        <translation>Bad server response</translation>
    </message>
    <message>
        <source>用户取消了认证</source>
        <translation>Authentication was cancelled</translation>
    </message>
    <message>
        <source>需要用户认证</source>
        <translation>Authentication required</translation>
    </message>
    <message>
        <source>服务器的回应太大</source>
        <translation>The server&apos;s answer is too large</translation>
    </message>
    <message>
        <source>网络错误</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>star</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>about</source>
        <translation>About</translation>
    </message>
    <message>
        <source>app.linkTitle</source>
        <translation>Source code</translation>
    </message>
    <message>
        <source>app.legal.info</source>
        <translation>Legal information</translation>
    </message>
    <message>
        <source>auto</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>account</source>
        <translation>Accounts</translation>
    </message>
    <message>
        <source>history</source>
        <translation>History</translation>
    </message>
    <message>
        <source>cloud_drive</source>
        <translation>Drives</translation>
    </message>
    <message>
        <source>live</source>
        <translation>Live TV</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>按名称</source>
        <translation>By name</translation>
    </message>
    <message>
        <source>按添加日期</source>
        <translation>By date added</translation>
    </message>
    <message>
        <source>按发布日期</source>
        <translation>By release date</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>favorites</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>直播</source>
        <translation>Live TV</translation>
    </message>
    <message>
        <source>web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>aria2.status.active</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>aria2.status.waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>aria2.status.paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>aria2.status.error</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>aria2.status.complete</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>aria2.status.removed</source>
        <translation>Removed</translation>
    </message>
    <message>
        <source>aria2.connection.notConnected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>aria2.connection.connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>aria2.connection.failed</source>
        <translation>Connection failed: %1</translation>
    </message>
    <message>
        <source>download_management</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>aria2_connection_settings</source>
        <translation>aria2 connection</translation>
    </message>
    <message>
        <source>HTTP URL:</source>
        <translation>HTTP URL:</translation>
    </message>
    <message>
        <source>Secret Token:</source>
        <translation>Secret Token:</translation>
    </message>
    <message>
        <source>enter_aria2c_secret_optional</source>
        <translation>aria2 secret (optional)</translation>
    </message>
    <message>
        <source>aria2_insecure_endpoint</source>
        <translation>This address is not on this machine and is not encrypted: the secret and your links travel in the clear.</translation>
    </message>
    <message>
        <source>auto_connect_colon</source>
        <translation>Connect on start:</translation>
    </message>
    <message>
        <source>not_connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>connection_successful</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>connection_failed</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>已成功连接到 aria2c</source>
        <translation>Connected to aria2.</translation>
    </message>
    <message>
        <source>无法连接到 aria2c，请检查 aria2c 是否运行</source>
        <translation>Cannot connect to aria2. Check that it is running.</translation>
    </message>
    <message>
        <source>aria2 拒绝了密钥，请填写 aria2 启动时设置的密钥</source>
        <translation>aria2 refused the secret. Enter the secret aria2 was started with.</translation>
    </message>
    <message>
        <source>aria2 回答了错误：%1</source>
        <translation>aria2 answered with an error: %1</translation>
    </message>
    <message>
        <source>这不是 http(s) 地址，请检查 aria2 的地址</source>
        <translation>This is not an http(s) address. Check the address of aria2.</translation>
    </message>
    <message>
        <source>%1 没有 aria2 应答，请检查地址，并确认 aria2 正在运行且已开启 RPC</source>
        <translation>No answer from aria2 at %1. Check the address, and that aria2 is running with its RPC interface on.</translation>
    </message>
    <message>
        <source>无法连接到 %1：%2。请检查地址以及 aria2 是否运行</source>
        <translation>Cannot connect to %1: %2. Check the address and that aria2 is running.</translation>
    </message>
    <message>
        <source>%1 的回答不是 aria2 的回答（%2），请检查地址</source>
        <translation>%1 does not answer as aria2 does (%2). Check the address.</translation>
    </message>
    <message>
        <source>已断开与 aria2c 的连接</source>
        <translation>Disconnected from aria2.</translation>
    </message>
    <message>
        <source>add_download</source>
        <translation>Add download</translation>
    </message>
    <message>
        <source>download_link_colon</source>
        <translation>Link:</translation>
    </message>
    <message>
        <source>enter_download_link_http_ftp_magnet</source>
        <translation>HTTP, FTP or magnet link</translation>
    </message>
    <message>
        <source>download_directory_colon</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>select_download_directory</source>
        <translation>Folder on the aria2 machine</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>add_failed</source>
        <translation>Could not add</translation>
    </message>
    <message>
        <source>add_successful</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>请输入有效的下载链接</source>
        <translation>Enter a download link.</translation>
    </message>
    <message>
        <source>下载任务已添加：%1</source>
        <translation>Download added: %1</translation>
    </message>
    <message>
        <source>pause_failed</source>
        <translation>Could not pause</translation>
    </message>
    <message>
        <source>resume_failed</source>
        <translation>Could not resume</translation>
    </message>
    <message>
        <source>delete_failed</source>
        <translation>Could not remove</translation>
    </message>
    <message>
        <source>download_list</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>no_download_tasks</source>
        <translation>No downloads</translation>
    </message>
    <message>
        <source>connect_to_aria2c_and_add_tasks</source>
        <translation>Connect to aria2 and add a link.</translation>
    </message>
    <message>
        <source>处理中...</source>
        <translation>Working…</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>resume</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>setting.video.play_rate</source>
        <translation>Playback Speed</translation>
    </message>
    <message>
        <source>modify</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>delete_site</source>
        <translation>Delete site</translation>
    </message>
    <message>
        <source>site_management</source>
        <translation>Sites</translation>
    </message>
    <message>
        <source>confirm_delete</source>
        <translation>Delete this site?</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>confirm_quit</source>
        <translation>Quit Orvane?</translation>
    </message>
    <message>
        <source>stay</source>
        <translation>Stay</translation>
    </message>
    <message>
        <source>link_cannot_be_opened</source>
        <translation>This link cannot be opened</translation>
    </message>
    <message>
        <source>server_not_reachable</source>
        <translation>The server is not reachable</translation>
    </message>
    <message>
        <source>site_not_reachable</source>
        <translation>Not reachable</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>点击窗口右上角➕添加新站点</source>
        <translation>No sites yet. Press ➕ at the top to add one.</translation>
    </message>
    <message>
        <source>您确定要删除站点 &quot;%1&quot; 吗？此操作不可恢复.</source>
        <translation>Delete the site &quot;%1&quot;? This cannot be undone.</translation>
    </message>
    <message>
        <source>edit_site</source>
        <translation>Edit Site</translation>
    </message>
    <message>
        <source>error_message</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>saving_ellipsis</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>site_name</source>
        <translation>Site name</translation>
    </message>
    <message>
        <source>enter_custom_site_name_optional</source>
        <translation>Enter a name for the site (optional)</translation>
    </message>
    <message>
        <source>server_address</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>enter_complete_server_url_required</source>
        <translation>Enter the full server address (required)</translation>
    </message>
    <message>
        <source>username</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>enter_login_username_required</source>
        <translation>Enter the user name to sign in with (required)</translation>
    </message>
    <message>
        <source>enter_login_password_optional</source>
        <translation>Enter the password (optional)</translation>
    </message>
    <message>
        <source>hide_password</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <source>show_password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>服务器地址不能为空</source>
        <translation>Server address must not be empty</translation>
    </message>
    <message>
        <source>用户名不能为空</source>
        <translation>User name must not be empty</translation>
    </message>
    <message>
        <source>服务器地址无效，请输入 http:// 或 https:// 开头的地址</source>
        <translation>Server address is not valid: enter an address starting with http:// or https://</translation>
    </message>
    <message>
        <source>无法保存密码，站点未修改</source>
        <translation>The password could not be kept; the site was not changed</translation>
    </message>
    <message>
        <source>continue_watching_tv</source>
        <translation>Continue Watching</translation>
    </message>
    <message>
        <source>unknown_album</source>
        <translation>Unknown library</translation>
    </message>
    <message>
        <source>unknown_title</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>已观看 %lld%</source>
        <translation>%lld% watched</translation>
    </message>
    <message>
        <source>continue_watching</source>
        <translation>Continue watching</translation>
    </message>
    <message>
        <source>立即播放</source>
        <translation>Play now</translation>
    </message>
    <message>
        <source>全季</source>
        <translation>All seasons</translation>
    </message>
    <message>
        <source>recommended_content</source>
        <translation>Recommended for you</translation>
    </message>
    <message>
        <source>from_orvane_recommendations</source>
        <translation>From Orvane&apos;s recommendations</translation>
    </message>
    <message>
        <source>add_new_site</source>
        <translation>Add a Site</translation>
    </message>
    <message>
        <source>enter_password</source>
        <translation>Enter password</translation>
    </message>
    <message>
        <source>danmaku_base_address</source>
        <translation>Danmaku service address (https://…)</translation>
    </message>
    <message>
        <source>and</source>
        <translation> and </translation>
    </message>
    <message>
        <source>login</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>site_name_optional</source>
        <translation>Site name (optional)</translation>
    </message>
    <message>
        <source>guest</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>location</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>file</source>
        <translation>File</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>app.page.appearance-config</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>app.theme-config</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>app.theme.appearance</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>app.theme.auto</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>app.theme.light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>app.theme.dark</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>app.font-config</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>app.page.font-style</source>
        <translation>Font family</translation>
    </message>
    <message>
        <source>media.tag-color</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>media.tag.color-title</source>
        <translation>Tag colour</translation>
    </message>
    <message>
        <source>media.tag.color</source>
        <translation>Colourful</translation>
    </message>
    <message>
        <source>media.tag.pure</source>
        <translation>Plain</translation>
    </message>
    <message>
        <source>app.background-style</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>app.background-type</source>
        <translation>Background type</translation>
    </message>
    <message>
        <source>app.background.image</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>app.background.color</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>app.background.disable</source>
        <translation>None</translation>
    </message>
    <message>
        <source>page.home.menu</source>
        <translation>Home menu</translation>
    </message>
    <message>
        <source>player.control-bar</source>
        <translation>Player control bar</translation>
    </message>
    <message>
        <source>app.page.config</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>page.scroll.hide-list-scrollbar</source>
        <translation>Hide list scroll bars</translation>
    </message>
    <message>
        <source>page.animation.show-center-loading</source>
        <translation>Show loading animation</translation>
    </message>
    <message>
        <source>page.scroll.mini-tabbar</source>
        <translation>Shrink the tab bar while scrolling</translation>
    </message>
    <message>
        <source>page.scroll.pulldown-refresh</source>
        <translation>Pull down to refresh</translation>
    </message>
    <message>
        <source>page.tabbar.hide-in-second-page</source>
        <translation>Hide the tab bar on inner pages</translation>
    </message>
    <message>
        <source>media-card.config</source>
        <translation>Media cards</translation>
    </message>
    <message>
        <source>home.media-card.show-unwatch-count</source>
        <translation>Show unwatched count</translation>
    </message>
    <message>
        <source>home.media-card.show-media-rating</source>
        <translation>Show rating</translation>
    </message>
    <message>
        <source>media-card.reduce-card-effect</source>
        <translation>Reduce card effects</translation>
    </message>
    <message>
        <source>player.loading-animation</source>
        <translation>Loading animation</translation>
    </message>
    <message>
        <source>enter_search_keywords</source>
        <translation>Search titles or enter a link</translation>
    </message>
    <message>
        <source>watch_history</source>
        <translation>Watch History</translation>
    </message>
    <message>
        <source>backup</source>
        <translation>Back Up</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>刷新下载列表失败: </source>
        <translation>Could not refresh the download list: </translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>解析错误</source>
        <translation>Parse error</translation>
    </message>
    <message>
        <source>播放列表格式不正确: </source>
        <translation>The playlist is malformed: </translation>
    </message>
    <message>
        <source>数据库错误</source>
        <translation>Database error</translation>
    </message>
    <message>
        <source>数据源不存在</source>
        <translation>The source does not exist</translation>
    </message>
    <message>
        <source>请检查数据源是否已被删除</source>
        <translation>Check whether the source was deleted</translation>
    </message>
    <message>
        <source>无效的URL</source>
        <translation>Invalid URL</translation>
    </message>
    <message>
        <source>请检查URL格式是否正确</source>
        <translation>Check the URL&apos;s format</translation>
    </message>
    <message>
        <source>数据源已存在</source>
        <translation>The source already exists</translation>
    </message>
    <message>
        <source>该URL的数据源已经添加过了</source>
        <translation>A source with this URL has already been added</translation>
    </message>
    <message>
        <source>格式错误</source>
        <translation>Format error</translation>
    </message>
    <message>
        <source>不是有效的M3U播放列表格式</source>
        <translation>Not a valid M3U playlist</translation>
    </message>
    <message>
        <source>内容为空</source>
        <translation>Empty playlist</translation>
    </message>
    <message>
        <source>播放列表没有包含任何频道</source>
        <translation>The playlist holds no channels</translation>
    </message>
    <message>
        <source>编码错误</source>
        <translation>Encoding error</translation>
    </message>
    <message>
        <source>无法识别播放列表的文字编码</source>
        <translation>The playlist&apos;s text encoding is not recognised</translation>
    </message>
    <message>
        <source>请检查网络连接或稍后重试</source>
        <translation>Check the network connection or try again later</translation>
    </message>
    <message>
        <source>请检查URL是否正确</source>
        <translation>Check that the URL is right</translation>
    </message>
    <message>
        <source>服务器可能暂时不可用</source>
        <translation>The server may be temporarily unavailable</translation>
    </message>
    <message>
        <source>请检查网络连接</source>
        <translation>Check the network connection</translation>
    </message>
    <message>
        <source>请检查网络设置</source>
        <translation>Check the network settings</translation>
    </message>
    <message>
        <source>服务器返回了无效的响应</source>
        <translation>The server sent an invalid response</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>操作完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>本次刷新已达上限,未刷新</source>
        <translation>Not refreshed: this refresh read all it may</translation>
    </message>
    <message>
        <source>部分数据源刷新失败:
</source>
        <translation>Some sources could not be refreshed:
</translation>
    </message>
    <message>
        <source>未知频道</source>
        <translation>Unknown channel</translation>
    </message>
    <message>
        <source>未分类</source>
        <translation>Uncategorised</translation>
    </message>
    <message>
        <source>网络错误: </source>
        <translation>Network error: </translation>
    </message>
    <message>
        <source>解析错误: </source>
        <translation>Parse error: </translation>
    </message>
    <message>
        <source>数据库错误: </source>
        <translation>Database error: </translation>
    </message>
    <message>
        <source>未建立连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>连接被取消</source>
        <translation>The connection was cancelled</translation>
    </message>
    <message>
        <source>无效的服务端点</source>
        <translation>Invalid service endpoint</translation>
    </message>
    <message>
        <source>保活超时</source>
        <translation>Keep-alive timed out</translation>
    </message>
    <message>
        <source>发送保活消息失败</source>
        <translation>Could not send the keep-alive message</translation>
    </message>
    <message>
        <source>无法解码的消息</source>
        <translation>A message that could not be decoded</translation>
    </message>
    <message>
        <source>未登录用户</source>
        <translation>Not signed in</translation>
    </message>
    <message>
        <source>找不到动画文件</source>
        <translation>The animation file cannot be found</translation>
    </message>
    <message>
        <source>动画文件格式无效</source>
        <translation>The animation file is not valid</translation>
    </message>
    <message>
        <source>URL 格式无效</source>
        <translation>The URL is not valid</translation>
    </message>
    <message>
        <source>网络加载失败</source>
        <translation>Loading over the network failed</translation>
    </message>
    <message>
        <source>动画加载失败: </source>
        <translation>The animation could not be loaded: </translation>
    </message>
    <message>
        <source>应用外观</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>视频设置</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>音频设置</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>同步数据</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>其他设置</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>缓存管理</source>
        <translation>Cache</translation>
    </message>
    <message>
        <source>语言偏好</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation>About</translation>
    </message>
    <message>
        <source>推荐给朋友</source>
        <translation>Recommend to a friend</translation>
    </message>
    <message>
        <source>评价Orvane</source>
        <translation>Rate Orvane</translation>
    </message>
    <message>
        <source>帮助中心</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>联系我们</source>
        <translation>Contact us</translation>
    </message>
    <message>
        <source>Version %1(%2)
%3</source>
        <translation>Version %1(%2)
%3</translation>
    </message>
    <message>
        <source>备份成功</source>
        <translation>Backed up</translation>
    </message>
    <message>
        <source>备份失败</source>
        <translation>Backup failed</translation>
    </message>
    <message>
        <source>还原成功</source>
        <translation>Restored</translation>
    </message>
    <message>
        <source>还原失败</source>
        <translation>Restore failed</translation>
    </message>
    <message>
        <source>重置失败</source>
        <translation>Reset failed</translation>
    </message>
    <message>
        <source>本机: 备份保存在这台设备上</source>
        <translation>This device: the backup stays on this computer</translation>
    </message>
    <message>
        <source>保存在本机 Orvane 的数据文件夹 (~/.local/share/orvane) 中，不需要账户，也不需要网络连接</source>
        <translation>Kept in Orvane&apos;s data folder on this device (~/.local/share/orvane): no account and no network needed</translation>
    </message>
    <message>
        <source>lan_services</source>
        <translation>Devices on This Network</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>no_services_found</source>
        <translation>No devices found</translation>
    </message>
    <message>
        <source>ensure_same_lan_as_server</source>
        <translation>Make sure the other device runs Orvane and is on the same local network as this one.</translation>
    </message>
    <message>
        <source>start_scanning</source>
        <translation>Search Again</translation>
    </message>
    <message>
        <source>正在扫描局域网服务...</source>
        <translation>Searching the local network…</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>版本: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>unknown_anime</source>
        <translation>Untitled anime</translation>
    </message>
    <message>
        <source>弹幕搜索</source>
        <translation>Danmaku search</translation>
    </message>
    <message>
        <source>搜索弹幕</source>
        <translation>Search danmaku</translation>
    </message>
    <message>
        <source>搜索动画名称</source>
        <translation>Anime name</translation>
    </message>
    <message>
        <source>搜索中...</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>输入动画名称进行搜索</source>
        <translation>Enter an anime name to search</translation>
    </message>
    <message>
        <source>搜索弹弹Play数据库中的弹幕</source>
        <translation>Searches the danmaku of the comment service&apos;s database</translation>
    </message>
    <message>
        <source>共 %lld 集</source>
        <translation>%lld episodes</translation>
    </message>
    <message>
        <source>返回搜索</source>
        <translation>Back to search</translation>
    </message>
    <message>
        <source>剧集标识 %lld</source>
        <translation>Episode ID %lld</translation>
    </message>
    <message>
        <source>add_cloud_drive</source>
        <translation>Add Drive</translation>
    </message>
    <message>
        <source>manage</source>
        <translation>Manage</translation>
    </message>
    <message>
        <source>切换网盘</source>
        <translation>Switch Drive</translation>
    </message>
    <message>
        <source>cloud_drive_type</source>
        <translation>Drive Type</translation>
    </message>
    <message>
        <source>note</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>为这个网盘起个名字（可选）</source>
        <translation>Give this drive a name (optional)</translation>
    </message>
    <message>
        <source>输入用户名</source>
        <translation>Enter user name</translation>
    </message>
    <message>
        <source>drive_check_credentials</source>
        <translation>The server refused this user name or password.</translation>
    </message>
    <message>
        <source>drive_check_no_access</source>
        <translation>This account has no access to this address.</translation>
    </message>
    <message>
        <source>drive_check_not_found</source>
        <translation>Not found: the server has nothing at this address. Check the path.</translation>
    </message>
    <message>
        <source>drive_check_server_failed</source>
        <translation>The server could not check this drive.</translation>
    </message>
    <message>
        <source>drive_check_server_failed_status</source>
        <translation>The server could not check this drive (error %1).</translation>
    </message>
    <message>
        <source>drive_check_no_answer</source>
        <translation>The server did not answer. Check the address and that the server is running and reachable.</translation>
    </message>
    <message>
        <source>drive_check_too_large</source>
        <translation>The server&apos;s answer is too large.</translation>
    </message>
    <message>
        <source>onedrive_not_configured</source>
        <translation>OneDrive sign-in is not set up in this build.</translation>
    </message>
    <message>
        <source>cloud_drive_management</source>
        <translation>Manage Drives</translation>
    </message>
    <message>
        <source>done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>暂无云盘</source>
        <translation>No drives yet</translation>
    </message>
    <message>
        <source>返回主页面添加你的第一个云盘</source>
        <translation>Go back to the drive page to add your first drive</translation>
    </message>
    <message>
        <source>当前使用</source>
        <translation>In Use</translation>
    </message>
    <message>
        <source>未命名云盘</source>
        <translation>Unnamed Drive</translation>
    </message>
    <message>
        <source>未知类型</source>
        <translation>Unknown Type</translation>
    </message>
    <message>
        <source>编辑备注</source>
        <translation>Edit Remark</translation>
    </message>
    <message>
        <source>为云盘设置一个便于识别的备注名称</source>
        <translation>Give the drive a remark that is easy to recognise</translation>
    </message>
    <message>
        <source>删除云盘</source>
        <translation>Delete Drive</translation>
    </message>
    <message>
        <source>确定要删除云盘 &quot;%1&quot; 吗？此操作无法撤销。</source>
        <translation>Delete the drive &quot;%1&quot;? This cannot be undone.</translation>
    </message>
    <message>
        <source>all</source>
        <translation>All</translation>
    </message>
    <message>
        <source>live_tv</source>
        <translation>Live TV</translation>
    </message>
    <message>
        <source>add_datasource</source>
        <translation>Add Source</translation>
    </message>
    <message>
        <source>manage_datasources</source>
        <translation>Manage Sources</translation>
    </message>
    <message>
        <source>no_channels</source>
        <translation>No Channels</translation>
    </message>
    <message>
        <source>add_iptv_datasource_to_start</source>
        <translation>Add an IPTV playlist source to get started</translation>
    </message>
    <message>
        <source>no_matching_channels_found</source>
        <translation>No Matching Channels</translation>
    </message>
    <message>
        <source>try_adjusting_search_or_category</source>
        <translation>Try another search or category</translation>
    </message>
    <message>
        <source>clear_search</source>
        <translation>Clear Search</translation>
    </message>
    <message>
        <source>no_datasources</source>
        <translation>No sources</translation>
    </message>
    <message>
        <source>refresh_complete</source>
        <translation>Refresh Complete</translation>
    </message>
    <message>
        <source>example_datasource</source>
        <translation>Example Source</translation>
    </message>
    <message>
        <source>example_m3u_playlist</source>
        <translation>An example M3U playlist</translation>
    </message>
    <message>
        <source>invalid_url_format</source>
        <translation>Invalid URL format</translation>
    </message>
    <message>
        <source>playlist_validation_successful</source>
        <translation>The playlist can be added</translation>
    </message>
    <message>
        <source>cannot_access_or_parse_playlist</source>
        <translation>Cannot load or read this playlist</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>more</source>
        <translation>More</translation>
    </message>
    <message>
        <source>datasource_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>enter_datasource_name</source>
        <translation>A name for the source</translation>
    </message>
    <message>
        <source>playlist_url</source>
        <translation>Playlist URL</translation>
    </message>
    <message>
        <source>http://example.com/playlist.m3u</source>
        <translation>http://example.com/playlist.m3u</translation>
    </message>
    <message>
        <source>加载中...</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>共 %1 个频道</source>
        <translation>%1 channels</translation>
    </message>
    <message>
        <source>显示 %1 个频道，共 %2 个</source>
        <translation>Showing %1 of %2 channels</translation>
    </message>
    <message>
        <source>%1 个数据源</source>
        <translation>Sources: %1</translation>
    </message>
    <message>
        <source>%1/%2 个数据源已启用</source>
        <translation>Sources enabled: %1 of %2</translation>
    </message>
    <message>
        <source>最后更新: %1</source>
        <translation>Last updated: %1</translation>
    </message>
    <message>
        <source>正在添加数据源...</source>
        <translation>Adding source...</translation>
    </message>
    <message>
        <source>正在刷新数据源...</source>
        <translation>Refreshing sources...</translation>
    </message>
    <message>
        <source>数据源 %1 已成功添加</source>
        <translation>Source %1 added</translation>
    </message>
    <message>
        <source>所有数据源已更新</source>
        <translation>All sources updated</translation>
    </message>
    <message>
        <source>正在验证播放列表...</source>
        <translation>Checking the playlist...</translation>
    </message>
    <message>
        <source>播放历史</source>
        <translation>Playback History</translation>
    </message>
    <message>
        <source>最近播放</source>
        <translation>Recently Played</translation>
    </message>
    <message>
        <source>清除播放历史</source>
        <translation>Clear Playback History</translation>
    </message>
    <message>
        <source>最后播放: %1</source>
        <translation>Last played: %1</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>服务发现失败: </source>
        <translation>Device search failed: </translation>
    </message>
    <message>
        <source>连接失败: </source>
        <translation>Connection failed: </translation>
    </message>
    <message>
        <source>连接超时，服务可能已离线</source>
        <translation>The connection timed out; the device may be offline</translation>
    </message>
    <message numerus="yes">
        <source>%n sec. ago</source>
        <translation>
            <numerusform>%n sec. ago</numerusform>
            <numerusform>%n sec. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min. ago</source>
        <translation>
            <numerusform>%n min. ago</numerusform>
            <numerusform>%n min. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hr. ago</source>
        <translation>
            <numerusform>%n hr. ago</numerusform>
            <numerusform>%n hr. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n wk. ago</source>
        <translation>
            <numerusform>%n wk. ago</numerusform>
            <numerusform>%n wk. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n mo. ago</source>
        <translation>
            <numerusform>%n mo. ago</numerusform>
            <numerusform>%n mo. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n yr. ago</source>
        <translation>
            <numerusform>%n yr. ago</numerusform>
            <numerusform>%n yr. ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n sec.</source>
        <translation>
            <numerusform>in %n sec.</numerusform>
            <numerusform>in %n sec.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n min.</source>
        <translation>
            <numerusform>in %n min.</numerusform>
            <numerusform>in %n min.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hr.</source>
        <translation>
            <numerusform>in %n hr.</numerusform>
            <numerusform>in %n hr.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation>
            <numerusform>in %n day</numerusform>
            <numerusform>in %n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n wk.</source>
        <translation>
            <numerusform>in %n wk.</numerusform>
            <numerusform>in %n wk.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n mo.</source>
        <translation>
            <numerusform>in %n mo.</numerusform>
            <numerusform>in %n mo.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n yr.</source>
        <translation>
            <numerusform>in %n yr.</numerusform>
            <numerusform>in %n yr.</numerusform>
        </translation>
    </message>
    <message>
        <source>正在加载数据源...</source>
        <translation>Loading sources...</translation>
    </message>
    <message>
        <source>enable</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>disable</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>%1成功</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>数据源 %1 已%2</source>
        <translation>Source %1: %2</translation>
    </message>
    <message>
        <source>正在刷新 %1...</source>
        <translation>Refreshing %1...</translation>
    </message>
    <message>
        <source>refresh_successful</source>
        <translation>Refreshed</translation>
    </message>
    <message>
        <source>数据源 %1 已更新</source>
        <translation>Source %1 has been updated</translation>
    </message>
    <message>
        <source>数据源 %1 的地址已在刷新时更改，此次刷新的频道未保存</source>
        <translation>The address of source %1 changed during the refresh: the channels it read were not kept</translation>
    </message>
    <message>
        <source>update_successful</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>正在删除 %1...</source>
        <translation>Deleting %1...</translation>
    </message>
    <message>
        <source>delete_successful</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>数据源 %1 已删除</source>
        <translation>Source %1 has been deleted</translation>
    </message>
    <message>
        <source>%1 个数据源，共 %2 个频道</source>
        <translation>Sources: %1, channels: %2</translation>
    </message>
    <message>
        <source>%1/%2 个数据源已启用，共 %3 个频道</source>
        <translation>Sources enabled: %1 of %2, channels: %3</translation>
    </message>
    <message>
        <source>enter_m3u_playlist_url</source>
        <translation>Enter the M3U playlist URL</translation>
    </message>
    <message>
        <source>enter_valid_url</source>
        <translation>Enter a valid URL</translation>
    </message>
    <message>
        <source>datasource_with_url_exists</source>
        <translation>A source with this URL already exists</translation>
    </message>
    <message>
        <source>播放列表太大</source>
        <translation>Playlist too large</translation>
    </message>
    <message>
        <source>无效的流媒体地址</source>
        <translation>The stream address is not valid</translation>
    </message>
    <message>
        <source>播放器不可用</source>
        <translation>The player is not available</translation>
    </message>
    <message>
        <source>网络连接错误</source>
        <translation>Network connection error</translation>
    </message>
    <message>
        <source>不支持的媒体格式</source>
        <translation>The media format is not supported</translation>
    </message>
    <message>
        <source>list_part_not_loaded</source>
        <translation>Part of this list could not be loaded. Refresh to try again.</translation>
    </message>
    <message>
        <source>list_cut_at_cap %L1</source>
        <translation>Only the first %L1 items of this list are shown.</translation>
    </message>
</context>
<context>
    <name>OtherSettingsView</name>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>图片偏好</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>图片质量</source>
        <translation>Picture quality</translation>
    </message>
    <message>
        <source>高解析度</source>
        <translation>High resolution</translation>
    </message>
    <message>
        <source>中解析度</source>
        <translation>Medium resolution</translation>
    </message>
    <message>
        <source>低解析度</source>
        <translation>Low resolution</translation>
    </message>
    <message>
        <source>网络偏好</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>danmaku_base_address</source>
        <translation>Danmaku service address (https://…)</translation>
    </message>
    <message>
        <source>user_agent_label</source>
        <translation>User agent</translation>
    </message>
    <message>
        <source>danmaku_address_label</source>
        <translation>Danmaku service</translation>
    </message>
</context>
<context>
    <name>PeerApprovalDialog</name>
    <message>
        <source>peer_request_title</source>
        <translation>Play a video sent from another device?</translation>
    </message>
    <message>
        <source>peer_request_device</source>
        <translation>Device: %1</translation>
    </message>
    <message>
        <source>peer_request_source</source>
        <translation>Video from: %1</translation>
    </message>
    <message>
        <source>deny</source>
        <translation>Deny</translation>
    </message>
    <message>
        <source>allow</source>
        <translation>Allow</translation>
    </message>
</context>
<context>
    <name>PlaybackFailureText</name>
    <message>
        <source>The video could not be loaded.</source>
        <translation>The video could not be loaded.</translation>
    </message>
    <message>
        <source>The video&apos;s format is not one the player can read.</source>
        <translation>The video&apos;s format is not one the player can read.</translation>
    </message>
    <message>
        <source>The video holds no sound or picture the player can play.</source>
        <translation>The video holds no sound or picture the player can play.</translation>
    </message>
    <message>
        <source>The sound output could not be started.</source>
        <translation>The sound output could not be started.</translation>
    </message>
    <message>
        <source>The picture output could not be started.</source>
        <translation>The picture output could not be started.</translation>
    </message>
    <message>
        <source>The stream showed no picture and played no sound in time.</source>
        <translation>The stream showed no picture and played no sound in time.</translation>
    </message>
    <message>
        <source>There is nothing to play.</source>
        <translation>There is nothing to play.</translation>
    </message>
    <message>
        <source>The video could not be played.</source>
        <translation>The video could not be played.</translation>
    </message>
    <message>
        <source>The video&apos;s address is not a network stream.</source>
        <translation>The video&apos;s address is not a network stream.</translation>
    </message>
    <message>
        <source>The server offers no stream the player can open.</source>
        <translation>The server offers no stream the player can open.</translation>
    </message>
    <message>
        <source>The server refused the connection.</source>
        <translation>The server refused the connection.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>The server did not answer in time.</translation>
    </message>
    <message>
        <source>The server answered with an error (HTTP %1).</source>
        <translation>The server answered with an error (HTTP %1).</translation>
    </message>
    <message>
        <source>The server&apos;s answer could not be read.</source>
        <translation>The server&apos;s answer could not be read.</translation>
    </message>
    <message>
        <source>The server could not be reached.</source>
        <translation>The server could not be reached.</translation>
    </message>
</context>
<context>
    <name>PlayerContextMenu</name>
    <message>
        <source>unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>PlayerFailureCard</name>
    <message>
        <source>This video cannot be played</source>
        <translation>This video cannot be played</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>QuitConfirmDialog</name>
    <message>
        <source>confirm_quit</source>
        <translation>Quit Orvane?</translation>
    </message>
    <message>
        <source>stay</source>
        <translation>Stay</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>RecommendationItemCardStyle</name>
    <message>
        <source>Movie</source>
        <translation>Movie</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Season</source>
        <translation>Season</translation>
    </message>
    <message>
        <source>Episode</source>
        <translation>Episode</translation>
    </message>
    <message>
        <source>BoxSet</source>
        <translation>Collection</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>MusicVideo</source>
        <translation>Music video</translation>
    </message>
    <message>
        <source>Trailer</source>
        <translation>Trailer</translation>
    </message>
    <message>
        <source>unknown_title</source>
        <translation>Untitled</translation>
    </message>
</context>
<context>
    <name>RefreshButton</name>
    <message>
        <source>refresh</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>RestivaError</name>
    <message>
        <source>URL is not valid: %1</source>
        <translation>URL is not valid: %1</translation>
    </message>
    <message>
        <source>Parameters could not be encoded: %1</source>
        <translation>Parameters could not be encoded: %1</translation>
    </message>
    <message>
        <source>Response could not be serialized, input data was nil or zero length.</source>
        <translation>Response could not be serialized, input data was nil or zero length.</translation>
    </message>
    <message>
        <source>The request failed: %1</source>
        <translation>The request failed: %1</translation>
    </message>
    <message>
        <source>The request was cancelled.</source>
        <translation>The request was cancelled.</translation>
    </message>
    <message>
        <source>The answer could not be decoded: %1</source>
        <translation>The answer could not be decoded: %1</translation>
    </message>
    <message>
        <source>Response status code was unacceptable: %1.</source>
        <translation>Response status code was unacceptable: %1.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is too large</source>
        <translation>The server&apos;s answer is too large</translation>
    </message>
    <message>
        <source>The value could not be encoded as JSON: %1</source>
        <translation>The value could not be encoded as JSON: %1</translation>
    </message>
    <message>
        <source>The server did not finish in time</source>
        <translation>The server did not finish in time</translation>
    </message>
</context>
<context>
    <name>SearchPage</name>
    <message>
        <source>enter_search_keywords</source>
        <translation>Search titles or enter a link</translation>
    </message>
    <message>
        <source>search</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>ServiceItemRow</name>
    <message>
        <source>not_connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>版本: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>连接失败: </source>
        <translation>Connection failed: </translation>
    </message>
</context>
<context>
    <name>ServiceManagementSheet</name>
    <message>
        <source>lan_services</source>
        <translation>Devices on This Network</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>正在扫描局域网服务...</source>
        <translation>Searching the local network…</translation>
    </message>
    <message>
        <source>no_services_found</source>
        <translation>No devices found</translation>
    </message>
    <message>
        <source>ensure_same_lan_as_server</source>
        <translation>Make sure the other device runs Orvane and is on the same local network as this one.</translation>
    </message>
    <message>
        <source>discovery_not_running</source>
        <translation>Local network discovery is not running</translation>
    </message>
    <message>
        <source>start_discovery_daemon</source>
        <translation>Start the avahi-daemon service on this device, then search again.</translation>
    </message>
    <message>
        <source>start_scanning</source>
        <translation>Search Again</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>allow_incoming_peers</source>
        <translation>Accept videos from other devices</translation>
    </message>
</context>
<context>
    <name>SiteEditView</name>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>取消编辑并关闭窗口</source>
        <translation>Cancels editing and closes the window</translation>
    </message>
    <message>
        <source>edit_site</source>
        <translation>Edit Site</translation>
    </message>
    <message>
        <source>site_name_optional</source>
        <translation>Site name (optional)</translation>
    </message>
    <message>
        <source>site_name</source>
        <translation>Site name</translation>
    </message>
    <message>
        <source>enter_custom_site_name_optional</source>
        <translation>Enter a name for the site (optional)</translation>
    </message>
    <message>
        <source>http://example.com:8096/</source>
        <translation>http://example.com:8096/</translation>
    </message>
    <message>
        <source>server_address</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>enter_complete_server_url_required</source>
        <translation>Enter the full server address (required)</translation>
    </message>
    <message>
        <source>username</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>enter_login_username_required</source>
        <translation>Enter the user name to sign in with (required)</translation>
    </message>
    <message>
        <source>enter_password</source>
        <translation>Enter password</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>enter_login_password_optional</source>
        <translation>Enter the password (optional)</translation>
    </message>
    <message>
        <source>hide_password</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <source>show_password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>error_message</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>saving_ellipsis</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>正在保存站点信息</source>
        <translation>Saving the site</translation>
    </message>
    <message>
        <source>保存站点修改</source>
        <translation>Save the site&apos;s changes</translation>
    </message>
</context>
<context>
    <name>SiteItemCardStyle</name>
    <message>
        <source>，当前站点</source>
        <translation>, current site</translation>
    </message>
    <message>
        <source>点击切换到此站点，长按或右键显示更多选项</source>
        <translation>Press to switch to this site; long-press or right-click for more</translation>
    </message>
    <message>
        <source>modify</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>修改站点</source>
        <translation>Edit site</translation>
    </message>
    <message>
        <source>打开编辑界面修改站点信息</source>
        <translation>Opens the editor for the site&apos;s details</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>delete_site</source>
        <translation>Delete site</translation>
    </message>
    <message>
        <source>删除此站点，需要确认</source>
        <translation>Deletes this site after asking</translation>
    </message>
</context>
<context>
    <name>StarPage</name>
    <message>
        <source>No favourites yet: the heart on an item&apos;s page adds it here.</source>
        <translation>No favourites yet: the heart on an item&apos;s page adds it here.</translation>
    </message>
</context>
<context>
    <name>StoreFailureWindow</name>
    <message>
        <source>Orvane cannot start</source>
        <translation>Orvane cannot start</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>TVChannelInfoOverlay</name>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
</context>
<context>
    <name>TVErrorAlertView</name>
    <message>
        <source>Context: </source>
        <translation>Context: </translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dismiss</translation>
    </message>
</context>
<context>
    <name>TVStorageWarningView</name>
    <message>
        <source>Critical Storage Warning</source>
        <translation>Critical Storage Warning</translation>
    </message>
    <message>
        <source>Low Storage Warning</source>
        <translation>Low Storage Warning</translation>
    </message>
    <message>
        <source>Free Space: %1</source>
        <translation>Free Space: %1</translation>
    </message>
    <message>
        <source>Clear Cache</source>
        <translation>Clear Cache</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dismiss</translation>
    </message>
</context>
<context>
    <name>TVTrackSelectionView</name>
    <message>
        <source>Track Selection</source>
        <translation>Track Selection</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TextListView</name>
    <message>
        <source>全季</source>
        <translation>All seasons</translation>
    </message>
</context>
<context>
    <name>TrackItemCell</name>
    <message>
        <source>unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>VideoSettingsView</name>
    <message>
        <source>none</source>
        <translation>None</translation>
    </message>
    <message>
        <source>fast</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>播放器设置</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>播放器内核</source>
        <translation>Player engine</translation>
    </message>
    <message>
        <source>渲染后端</source>
        <translation>Rendering back end</translation>
    </message>
    <message>
        <source>硬件解码</source>
        <translation>Hardware decoding</translation>
    </message>
    <message>
        <source>Auto (safe)</source>
        <translation>Auto (safe)</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>渲染配置</source>
        <translation>Rendering profile</translation>
    </message>
    <message>
        <source>启用视频缓存</source>
        <translation>Cache video</translation>
    </message>
    <message>
        <source>视频播放链接</source>
        <translation>Video playback links</translation>
    </message>
    <message>
        <source>优先使用strm</source>
        <translation>Prefer strm files</translation>
    </message>
    <message>
        <source>优先在附近的Orvane客户端播放</source>
        <translation>Prefer playing on a nearby Orvane client</translation>
    </message>
</context>
<context>
    <name>orvane::MediaPageState</name>
    <message>
        <source>Resume from %1</source>
        <translation>Resume from %1</translation>
    </message>
</context>
</TS>
