/*
 * Builds the editor's command table, menu tree and toolbar as plain lists tied together only by
 * ids. commands() gives an id its label, prompt, shortcut and icon, while mainMenu() and
 * toolBarButtons() merely place ids, so a new command needs its entry in commands() before it is
 * placed in either. The column commands are generated in both commands() and mainMenu() from the
 * same column count, which keeps table and menu in step when a column is added.
 */
#include "Lexedit/LexeditCommands.h"

#include "gui/ApplicationLook.h"
#include "Lexedit/WordTableModel.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace lexedit {

namespace LexeditCommands {

namespace {

// Without a style the icon is empty, so the command list can still be built. The icons are taken
// when commands() runs and follow the style in force at that moment.
QIcon standardIcon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style() ? QApplication::style()->standardIcon(pixmap) : QIcon();
}

} // namespace

QList<Command> commands()
{
    // The key named after the tab in a label is only text; withShortcut sets the real one, so
    // change both together. A prompt holds two parts split by a line break, a full sentence and
    // then a short name, and new entries need the same form.
    QList<Command> list = {
        // ファイル
        Command(kNew, u"新規作成(&N)\tCtrl+N"_s, u"新しい単語集を作成します。\n新規作成"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_N))
            .withIcon(standardIcon(QStyle::SP_FileIcon)),
        Command(kOpen, u"開く(&O)...\tCtrl+O"_s, u"辞書、表 (CSV/TSV)、KVTML、Anki のテキストを開きます。\n開く"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_O))
            .withIcon(standardIcon(QStyle::SP_DialogOpenButton)),
        Command(kSave, u"上書き保存(&S)\tCtrl+S"_s, u"単語集を辞書として保存します。\n上書き保存"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_S))
            .withIcon(standardIcon(QStyle::SP_DialogSaveButton)),
        Command(
            kSaveAs, u"名前を付けて保存(&A)..."_s, u"単語集を新しい名前の辞書として保存します。\n名前を付けて保存"_s),
        Command(kExportTable, u"エクスポート(&E)..."_s,
            u"単語集を表 (CSV)、KVTML (Parley、KWordQuiz)、Anki のテキストに書き出します。\nエクスポート"_s),
        Command(kExit, u"アプリケーションの終了(&X)"_s, u"アプリケーションを終了します。\n終了"_s),
        // 編集
        Command(kUndo, u"元に戻す(&U)\tCtrl+Z"_s, u"直前の操作を元に戻します。\n元に戻す"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z))
            .withIcon(standardIcon(QStyle::SP_ArrowBack)),
        Command(kRedo, u"やり直し(&R)\tCtrl+Y"_s, u"元に戻した操作をやり直します。\nやり直し"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y))
            .withIcon(standardIcon(QStyle::SP_ArrowForward)),
        Command(kCopy, u"コピー(&C)\tCtrl+C"_s, u"選択した行を表計算ソフトに貼り付けられる形でコピーします。\nコピー"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_C)),
        Command(
            kPaste, u"貼り付け(&P)\tCtrl+V"_s, u"表計算ソフトからコピーした行を単語として貼り付けます。\n貼り付け"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_V)),
        Command(kAddRow, u"行の追加(&I)\tCtrl+Enter"_s, u"選択した行の下に新しい単語を追加します。\n行の追加"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return))
            .withIcon(standardIcon(QStyle::SP_FileDialogNewFolder)),
        Command(kDeleteRows, u"行の削除(&D)\tCtrl+Delete"_s, u"選択した行を削除します。\n行の削除"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete))
            .withIcon(standardIcon(QStyle::SP_TrashIcon)),
        Command(kMoveUp, u"上へ移動(&K)\tAlt+Up"_s, u"選択した行を一つ上へ移動します。\n上へ移動"_s)
            .withShortcut(QKeySequence(Qt::ALT | Qt::Key_Up))
            .withIcon(standardIcon(QStyle::SP_ArrowUp)),
        Command(kMoveDown, u"下へ移動(&J)\tAlt+Down"_s, u"選択した行を一つ下へ移動します。\n下へ移動"_s)
            .withShortcut(QKeySequence(Qt::ALT | Qt::Key_Down))
            .withIcon(standardIcon(QStyle::SP_ArrowDown)),
        Command(kFind, u"検索(&F)...\tCtrl+F"_s, u"単語集の中の文字列を検索します。\n検索"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_F))
            .withIcon(standardIcon(QStyle::SP_FileDialogContentsView)),
        Command(kReplace, u"置換(&H)...\tCtrl+H"_s, u"単語集の中の文字列を置き換えます。\n置換"_s)
            .withShortcut(QKeySequence(Qt::CTRL | Qt::Key_H)),
        Command(kRenumber, u"番号の振り直し(&N)"_s, u"番号を行の順に 1 から振り直します。\n番号の振り直し"_s),
        // 表示
        Command(kToolBarList, u"＜プレースホルダー＞"_s, u"ツール バーの表示/非表示を切り替えます。\nツール バー"_s),
        Command(
            kStatusBar, u"ステータス バー(&S)"_s, u"ステータス バーの表示/非表示を切り替えます。\nステータス バー"_s),
        Command(kCustomize, u"カスタマイズ..."_s, u"ツール バーのボタンとツール バーを設定します。\nカスタマイズ"_s),
        // ツール
        Command(kCheck, u"辞書のチェック(&K)\tF7"_s,
            u"学習プログラムが読み込めるかどうかを調べ、問題を一覧にします。\n辞書のチェック"_s)
            .withShortcut(QKeySequence(Qt::Key_F7))
            .withIcon(standardIcon(QStyle::SP_DialogApplyButton)),
        // ヘルプ
        Command(
            kAbout, u"バージョン情報(&A)"_s, u"プログラムの名前、バージョン、著作権を表示します。\nバージョン情報"_s)
            .withIcon(standardIcon(QStyle::SP_MessageBoxInformation)),
    };
    // Column 0 becomes id 32800, column 3 becomes 32803, and so on, so no other command may take
    // an id in that run. The prompt has %1 twice, and the single arg() call fills both places with
    // the column title.
    for (int column = 0; column < WordTableModel::kColumnCount; ++column) {
        const QString name = WordTableModel::columnTitle(column);
        list.append(Command(kFirstColumn + column, name, u"「%1」の列を表示または非表示にします。\n%1"_s.arg(name)));
    }
    list.append(applicationLookCommands());
    return list;
}

QList<MenuItem> mainMenu()
{
    using M = MenuItem;
    // The same ids as in commands(), in record order, so the submenu lists the columns as the
    // table does.
    QList<MenuItem> columns;
    for (int column = 0; column < WordTableModel::kColumnCount; ++column)
        columns.append(M::command(kFirstColumn + column));
    // An access letter has to be unique only within its own menu: N serves both the new list in
    // the file menu and renumbering in the edit menu. Check the sibling entries before giving a
    // command another letter.
    return {
        M::popup(u"ファイル(&F)"_s, {M::command(kNew), M::command(kOpen), M::command(kSave), M::command(kSaveAs),
                                        M::command(kExportTable), M::separator(), M::command(kExit)}),
        M::popup(u"編集(&E)"_s, {M::command(kUndo), M::command(kRedo), M::separator(), M::command(kCopy),
                                    M::command(kPaste), M::separator(), M::command(kAddRow), M::command(kDeleteRows),
                                    M::command(kMoveUp), M::command(kMoveDown), M::separator(), M::command(kFind),
                                    M::command(kReplace), M::separator(), M::command(kRenumber)}),
        M::popup(u"表示(&V)"_s, {M::popup(u"ツール バーとドッキング ウィンドウ(&T)"_s, {M::command(kToolBarList)}),
                                    M::command(kStatusBar), M::separator(), M::popup(u"表示する列(&C)"_s, columns)}),
        M::popup(u"ツール(&T)"_s, {M::command(kCheck)}),
        M::popup(u"ヘルプ(&H)"_s, {M::command(kAbout)}),
    };
}

QList<int> toolBarButtons()
{
    // The ids stand in the order of the buttons, with bars between the groups. Each command placed
    // here has an icon in commands(); copy, paste and replace have none, so give a command an icon
    // before adding it.
    constexpr int kBar = CommandTable::kSeparator;
    return {kNew, kOpen, kSave, kBar, kUndo, kRedo, kBar, kAddRow, kDeleteRows, kMoveUp, kMoveDown, kBar, kFind, kCheck,
        kBar, kAbout};
}

} // namespace LexeditCommands

} // namespace lexedit
