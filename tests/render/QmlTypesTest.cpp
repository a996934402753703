// The render views and the view host are usable from QML pages.
#include "RenderTestSupport.h"

#include "engine/MetalLayerRepresentable.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace orvane;

// Builds a page from inline QML in which the host and the five view types are children of a plain
// Item, without any window. The host can then be asked for its properties while it has made no
// engine.
TEST(EngineQmlModule, PagesCanDeclareTheHostAndTheViews)
{
    // Stored before the component is created, because the renderType check below expects the host
    // to report this stored default.
    VideoSettings::shared().setDefaultRenderBackend(PlayerRenderBackend::OpenGL);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Orvane.Engine
        Item {
            MetalLayerRepresentable { objectName: "host"; videoURL: "https://media.example/v.mkv" }
            ORVXMetalRenderView {}
            ORVXGLRenderView {}
            ORVXPlayerRenderView {}
            VLCFrameView {}
            ExternalScreenPlaceholder {}
        })",
                      QUrl());
    // create() answers null when an import or a type cannot be resolved, and errorString() then
    // names it. The caller owns the object, hence the unique_ptr.
    const std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    const auto* host = root->findChild<MetalLayerRepresentable*>(QStringLiteral("host"));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->videoURL(), QStringLiteral("https://media.example/v.mkv"));
    EXPECT_EQ(host->renderType(), PlayerRenderBackend::OpenGL);
    EXPECT_EQ(host->player(), nullptr) << "nothing is made outside a window";
    EXPECT_EQ(root->children().size(), 6);
}
