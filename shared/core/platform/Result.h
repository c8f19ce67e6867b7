#pragma once

#include <QList>
#include <QString>

#include <utility>

// The core shows nothing: a reader or writer hands back what it has to tell the user, in the
// system's own words, and the program that called it shows or prints it where it tells the user.

// How grave a message is; a program with a window shows it with the matching icon.
enum class MessageLevel { Warning, Error };

struct Message
{
    MessageLevel level = MessageLevel::Error;
    QString text;

    friend bool operator==(const Message&, const Message&) = default;
};

// The messages of one call, in the order the user is told them.
using Messages = QList<Message>;

// A call's value (at the interfaces that define result codes, that code) with its messages.
template <typename T> struct Result
{
    T value{};
    Messages messages;

    Result() = default;
    Result(T v, Messages m = {})
        : value(std::move(v))
        , messages(std::move(m))
    {
    }
};

// A result code with its messages: 0 is success, the other codes are the called function's own.
using Status = Result<int>;
