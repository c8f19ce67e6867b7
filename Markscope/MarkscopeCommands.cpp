/*
 * Supplies the fixed tables from which the viewer's menus and toolbar are built. commands() holds
 * the wording of each command, while the menu and toolbar lists refer to commands by id alone, so
 * a text is changed in one place. No behaviour is attached here; handlers are set elsewhere under
 * the same ids.
 */
#include "Markscope/MarkscopeCommands.h"

#include "gui/ApplicationLook.h"

#include <QIcon>

using namespace Qt::StringLiterals;

// The toolbar pictures live in markscope_app, a static library: register them before use, or
// the linker may have dropped their initialiser. Registering twice is harmless.
static void registerArt()
{
    // The macro declares a function in the enclosing scope and so cannot be used inside a
    // namespace, which is why this helper stands outside markscope.
    Q_INIT_RESOURCE(art);
}

namespace markscope {

namespace MarkscopeCommands {

QList<Command> commands()
{
    registerArt();
    // In a label, the part after the tab only displays a key. Of the entries written here, kPrint
    // alone also registers one, through withShortcut().
    QList<Command> list = {
        // ファイル
        toolBarButton(kPrint, u"印刷(&P)...\tCtrl+P"_s, u"表示中の内容を印刷します。\n印刷"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_P)),
        Command(kPrintDirect, u"直接印刷"_s, u"現在の設定で印刷します。\n直接印刷"_s),
        Command(kPrintPreview, u"印刷プレビュー(&V)"_s, u"印刷イメージを表示します。\n印刷プレビュー"_s),
        Command(kPrintSetup, u"プリンターの設定..."_s, u"プリンターおよび印刷オプションを変更します。\n印刷設定"_s),
        Command(kExit, u"アプリケーションの終了(&X)"_s, u"アプリケーションを終了します。\n終了"_s),
        // 表示
        Command(kToolBarList, u"＜プレースホルダー＞"_s, u"ツール バーの表示/非表示を切り替えます。\nツール バー"_s),
        Command(
            kStatusBar, u"ステータス バー(&S)"_s, u"ステータス バーの表示/非表示を切り替えます。\nステータス バー"_s),
        Command(kCustomize, u"カスタマイズ..."_s, u"ツール バーのボタンとツール バーを設定します。\nカスタマイズ"_s),
        // ツール
        toolBarButton(kFileList, u"テストファイル一覧(&S)"_s,
            u"テストデーターが壊れていた場合、ここで削除します。\nテストデータ一覧"_s),
        toolBarButton(kChooseUser, u"ユーザー選択(&C)"_s, u"ユーザーの選択を行います。\nユーザー選択"_s),
        // ヘルプ
        toolBarButton(
            kAbout, u"バージョン情報(&A)"_s, u"プログラムの名前、バージョン、著作権を表示します。\nバージョン情報"_s),
        // Context menu 119: shown, never handled.
        Command(kCut, u"切り取り(&T)\tCtrl+X"_s, u"選択範囲を切り取ってクリップボードに移します。\n切り取り"_s),
        Command(kCopy, u"コピー(&C)\tCtrl+C"_s, u"選択範囲をコピーしてクリップボードに保存します。\nコピー"_s),
        Command(kPaste, u"貼り付け(&P)\tCtrl+V"_s, u"クリップボードの内容を挿入します。\n貼り付け"_s),
    };
    list.append(applicationLookCommands());
    return list;
}

QList<MenuItem> mainMenu()
{
    using M = MenuItem;
    // kPrintDirect and kCustomize are defined in commands() but have no entry in this menu.
    return {
        M::popup(u"ファイル(&F)"_s, {M::command(kPrint), M::command(kPrintPreview), M::command(kPrintSetup),
                                        M::separator(), M::command(kExit)}),
        M::popup(u"表示(&V)"_s, {M::popup(u"ツール バーとドッキング ウィンドウ(&T)"_s, {M::command(kToolBarList)}),
                                    M::command(kStatusBar)}),
        M::popup(u"ツール(&T)"_s, {M::command(kFileList), M::command(kChooseUser)}),
        M::popup(u"ヘルプ(&H)"_s, {M::command(kAbout)}),
    };
}

QList<int> toolBarButtons()
{
    // The separator shares the list with real ids, so no command may use its value.
    constexpr int kBar = CommandTable::kSeparator;
    return {kPrint, kBar, kFileList, kChooseUser, kBar, kAbout};
}

QList<MenuItem> editMenu()
{
    return {MenuItem::command(kCut), MenuItem::command(kCopy), MenuItem::command(kPaste)};
}

QString editMenuName()
{
    return u"編集"_s;
}

} // namespace MarkscopeCommands

} // namespace markscope
