#pragma once

#include "gui/DialogForm.h"

#include <QFont>
#include <QWidget>

namespace lexfolio {

// One page of a property sheet, built from a dialog template. The sheet initialises a page the
// first time it is shown (OnInitDialog, once) and calls OnApply on every initialised page when
// OK or Apply is pressed. A page marks itself modified when the learner changes something; the
// sheet's Apply button follows.
class PropertyPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyPage)

public:
    // The height the pages give their larger font: the platform's font height 18, in pixels.
    static constexpr int kLargerFontHeight = 18;

    explicit PropertyPage(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);

    // The tab caption: the template's caption.
    QString title() const { return m_title; }
    int templateId() const { return m_templateId; }

    // Runs OnInitDialog the first time; later calls do nothing.
    void initialize();
    bool initialized() const { return m_initialized; }

    // Writes the page's values back. Called only on initialised pages.
    virtual void OnApply() = 0;

    bool isModified() const { return m_modified; }
    void SetModified(bool modified = true);

    QWidget* widget(int id) const { return m_form.widget(id); }
    template <class T> T* control(int id) const { return m_form.control<T>(id); }
    const DialogForm& form() const { return m_form; }

signals:
    void modifiedChanged(bool modified);

protected:
    virtual void OnInitDialog() = 0;

    // The page's own font with the larger height, given to the controls listed.
    void useLargerFont(const QList<QWidget*>& widgets);
    // Asks the window that owns the sheet (the main window) to draw itself again, every child
    // with it, as the platform's invalidation with erasing does.
    void redrawOwner();

private:
    DialogForm m_form;
    QString m_title;
    int m_templateId;
    bool m_initialized = false;
    bool m_modified = false;
    QFont m_largerFont;
};

} // namespace lexfolio
