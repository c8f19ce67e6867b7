#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    // The pictures live in a static library: keep the linker from dropping them.
    Q_INIT_RESOURCE(art);
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Lexfolio"));
    label.show();
    return app.exec();
}
