// A platform plugin that Qt finds by its name and cannot start: it is no platform integration,
// as an installed plugin whose code does not load is none.
#include <QObject>

class BrokenPlatform : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "broken_platform.json")
};

#include "broken_platform.moc"
