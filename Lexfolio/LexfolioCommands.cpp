/*
 * Builds the tables from which the study program's window gets its commands, menus and toolbar.
 * commands() gives ids their texts or shortcuts, while the menu and toolbar functions return only
 * ids, popups and separators, so an id placed in one of those needs its entry in commands() as
 * well. The functions keep no state of their own, apart from the picture registration that
 * commands() does first.
 */
#include "Lexfolio/LexfolioCommands.h"

#include "gui/ApplicationLook.h"

#include <QIcon>

using namespace Qt::StringLiterals;

// The toolbar pictures live in lexfolio_app, a static library: register them before use, or the
// linker may have dropped their initialiser. Registering twice is harmless.
static void registerArt()
{
    // Q_INIT_RESOURCE can't be used inside a namespace, so this helper has to stay at global
    // scope, before lexfolio is opened.
    Q_INIT_RESOURCE(art);
}

namespace lexfolio {

namespace LexfolioCommands {

QList<Command> commands()
{
    // Stays ahead of the list, so that the pictures are registered before the first
    // toolBarButton() entry is built.
    registerArt();
    // In the menu text "&" marks the mnemonic and a tab sets off a shortcut for display, as in
    // Ctrl+P for kPrint. The second text holds the prompt and, after the line break, a shorter
    // title. Mnemonics are distinct within one popup but repeat across popups: R serves
    // kReviewNeed in one and kResults in another. kSpeak and kShowWallpaper carry a working key
    // sequence and no text.
    QList<Command> list = {
        // ファイル
        Command(kExit, u"アプリケーションの終了(&X)"_s, u"アプリケーションを終了します。\n終了"_s),
        // 表示
        Command(kToolBarList, u"＜プレースホルダー＞"_s, u"ツール バーの表示/非表示を切り替えます。\nツール バー"_s),
        Command(
            kStatusBar, u"ステータス バー(&S)"_s, u"ステータス バーの表示/非表示を切り替えます。\nステータス バー"_s),
        Command(kResetScreen, u"画面リセット(&R)"_s, u"画面を初期状態にリセットします。\n画面リセット"_s),
        Command(kCustomize, u"カスタマイズ..."_s, u"ツール バーのボタンとツール バーを設定します。\nカスタマイズ"_s),
        // 並び替え
        toolBarButton(kNumberAscending, u"番号の昇順(&N)"_s, u"番号の昇順に並べ替えます。\n番号昇順"_s),
        toolBarButton(kNumberDescending, u"番号の降順(&M)"_s, u"番号の降順に並べ替えます。\n番号降順"_s),
        toolBarButton(kAlphabetAscending, u"アルファベットの昇順(&U)"_s,
            u"アルファベットの昇順に並べ替えます。\nアルファベット昇順"_s),
        toolBarButton(kAlphabetDescending, u"アルファベットの降順(&D)"_s,
            u"アルファベットの降順に並べ替えます。\nアルファベット降順"_s),
        toolBarButton(kRandom1, u"ランダム１"_s, u"ランダムに並べ替えます。\nランダムソート１"_s),
        toolBarButton(kRandom2, u"ランダム２"_s, u"ランダムに並べ替えます。\nランダムソート２"_s),
        toolBarButton(kReviewNeed, u"復習が必要な順(&R)"_s,
            u"テストの記録から、忘れかけている単語を先に並べます。\n復習が必要な順"_s),
        toolBarButton(kFrequencyHighFirst, u"頻出度の高い順(&H)"_s, u"頻出度の高い順に並べ替えます。\n頻出高順"_s),
        toolBarButton(kFrequencyLowFirst, u"頻出度の低い順(&L)"_s, u"頻出度の低い順に並べ替えます。\n頻出低順"_s),
        // ツール
        toolBarButton(kWordSearch, u"単語検索(&F)"_s, u"単語の検索を行います。\n単語検索"_s),
        toolBarButton(kResults, u"成績表示(&R)"_s, u"現辞書の成績を表示します。\n成績表示"_s),
        toolBarButton(
            kResultsViewer, u"成績表示(グラフ付)(&G)"_s, u"グラフ付きの成績を表示します。\n成績表示（グラフ付き）"_s),
        toolBarButton(
            kRegisterUser, u"ユーザー登録、更新(&U)"_s, u"ユーザーの登録または更新を行います。\nユーザー登録・更新"_s),
        toolBarButton(kChooseUser, u"ユーザー選択(&C)"_s, u"ユーザーの選択を行います。\nユーザー選択"_s),
        Command(kAddDictionary, u"辞書の追加(&D)"_s, u"新しい辞書を追加セットします。\n辞書の追加"_s),
        Command(
            kWordListEditor, u"単語集エディタ(&E)"_s, u"単語集エディタで辞書を作成、編集します。\n単語集エディタ"_s),
        Command(kAddWallpaper, u"壁紙の追加(&P)"_s, u"新しい壁紙を追加セットします。\n壁紙の追加"_s),
        toolBarButton(kOptions, u"オプション(&O)"_s, u"各種設定を行います。\nオプション"_s),
        // モード
        toolBarButton(kTestMode, u"テスト(&T)"_s, u"テストモードのON/OFFを切り替えます。\nテストモード"_s),
        toolBarButton(kBuzzer, u"ブザー音 (&M)"_s, u"ブザー音のON/OFFを切り替えます。\nブザー音"_s),
        // ヘルプ
        toolBarButton(
            kAbout, u"バージョン情報(&A)"_s, u"プログラムの名前、バージョン、著作権を表示します。\nバージョン情報"_s),
        // Toolbar only
        toolBarButton(kPrint, u"印刷(&P)...\tCtrl+P"_s, u"表示中の内容を印刷します。\n印刷"_s),
        // Accelerators only
        Command(kSpeak).withShortcut(QKeySequence(Qt::CTRL | Qt::Key_T)),
        Command(kShowWallpaper).withShortcut(QKeySequence(Qt::CTRL | Qt::Key_G)),
        // Context menu 119: shortcut texts only; the edit controls handle the keys themselves.
        Command(kCut, u"切り取り(&T)\tCtrl+X"_s, u"選択範囲を切り取ってクリップボードに移します。\n切り取り"_s),
        Command(kPaste, u"貼り付け(&P)\tCtrl+V"_s, u"クリップボードの内容を挿入します。\n貼り付け"_s),
    };
    // The look commands come from the same gui code that supplies lookMenu(), so their ids and
    // texts are kept in step there and not here.
    list.append(applicationLookCommands());
    return list;
}

// Leaves out the commands reached in other ways: kPrint from the toolbar, kCut and kPaste from
// editMenu(), kSpeak and kShowWallpaper by key alone.
QList<MenuItem> mainMenu()
{
    using M = MenuItem;
    return {
        M::popup(u"ファイル(&F)"_s, {M::command(kExit)}),
        M::popup(u"表示(&V)"_s, {M::popup(u"ツールバーとドッキングウィンドウ(&T)"_s, {M::command(kToolBarList)}),
                                    M::command(kStatusBar), M::separator(), M::command(kResetScreen)}),
        M::popup(u"並び替え(&S)"_s,
            {M::command(kNumberAscending), M::command(kNumberDescending), M::command(kAlphabetAscending),
                M::command(kAlphabetDescending), M::command(kRandom1), M::command(kRandom2), M::command(kReviewNeed),
                M::separator(), M::command(kFrequencyHighFirst), M::command(kFrequencyLowFirst)}),
        M::popup(u"ツール(&T)"_s,
            {M::command(kWordSearch), M::command(kResults), M::command(kResultsViewer), M::separator(),
                M::command(kRegisterUser), M::command(kChooseUser), M::separator(), M::command(kAddDictionary),
                M::command(kWordListEditor), M::command(kAddWallpaper), M::separator(), M::command(kOptions)}),
        M::popup(u"モード(&M)"_s, {M::command(kTestMode), M::command(kBuzzer)}),
        M::popup(u"ヘルプ(&H)"_s, {M::command(kAbout)}),
    };
}

QList<int> toolBarButtons()
{
    // Bars share one list of plain ints with the button ids, so this value must differ from every
    // command id used here.
    constexpr int kBar = CommandTable::kSeparator;
    // The bars give groups of 7, 2, 6, 2 and 2 buttons. Each of these 19 ids is made with
    // toolBarButton() in commands(), not with plain Command(); a new button should follow suit.
    return {kNumberAscending, kNumberDescending, kAlphabetAscending, kAlphabetDescending, kRandom1, kRandom2,
        kReviewNeed, kBar, kFrequencyHighFirst, kFrequencyLowFirst, kBar, kWordSearch, kResults, kResultsViewer,
        kRegisterUser, kChooseUser, kOptions, kBar, kTestMode, kBuzzer, kBar, kPrint, kAbout};
}

QList<MenuItem> editMenu()
{
    return {MenuItem::command(kCut), MenuItem::command(kPaste)};
}

QString editMenuName()
{
    return u"編集"_s;
}

QList<MenuItem> lookMenu()
{
    return applicationLookMenu();
}

} // namespace LexfolioCommands

} // namespace lexfolio
