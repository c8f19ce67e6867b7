#pragma once

#include "core/platform/Result.h"

#include <QString>

// The messages that several readers and writers give, each written once.
namespace systemMessages {

inline Message cannotOpen()
{
    return {MessageLevel::Error, QStringLiteral(u"ファイルを開けませんでした。")};
}

inline Message damaged()
{
    return {MessageLevel::Error, QStringLiteral(u"データが壊れています。")};
}

// A run-time-loaded library that is missing, and one that lacks the function asked for.
inline Message libraryMissing()
{
    return {MessageLevel::Warning, QStringLiteral(u"データの読み込みに失敗しました。")};
}

inline Message exportMissing()
{
    return {MessageLevel::Warning, QStringLiteral(u"エクスポート関数が見つかりません。")};
}

} // namespace systemMessages
