#pragma once

#include "gui/MessageService.h"

// The programs' message service: a QMessageBox with the caption, icon, text and buttons of the
// request, centred on the active window, the first button as default. The box is run through
// the DialogService, so a scripted dialog service can press its buttons.
// Install it once at start-up: MessageService::install(&service).
class QtMessageService final : public MessageService
{
public:
    MessageAnswer show(const MessageRequest& request) override;
};
