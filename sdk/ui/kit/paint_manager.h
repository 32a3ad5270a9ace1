// CPaintManagerUI: one per window. It holds the window's control tree and everything the
// controls share: the image table, fonts and the 0-255 colour table, the DPI percentage, focus,
// option groups, control timers, the default attributes per class, the notifier list, the text
// translator and the builder callback. It turns the window's mouse and key messages into control
// events and paints the tree. GUI thread only.
#pragma once

#include "control.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QSize>

#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace Tolv_DuiLib {

class CWindowWnd;
class IDialogBuilderCallback;
class ITextTranslator;
class COptionUI;

// A font of the window's table, unscaled as the skin gives it.
struct FontInfo
{
    QString family;
    int size = 12;
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

class CPaintManagerUI
{
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI &) = delete;
    CPaintManagerUI &operator=(const CPaintManagerUI &) = delete;

    // The skin's fonts and colours that every window starts from.
    static constexpr const char kSharedValuesFile[] = "values/common.xml";

    // Binds the manager to its window, whose widget it paints, and loads the skin's shared
    // values (when the skin has them); a window's own values file may add to them afterwards.
    void Init(CWindowWnd *window);
    CWindowWnd *GetWindow() const { return m_window; }
    QWidget *GetPaintWindow() const;

    // Makes `root` the window's control tree (the manager owns it) and lays it out.
    bool AttachDialog(CControlUI *root);
    CControlUI *GetRoot() const { return m_root; }
    void InitControls(CControlUI *control, CControlUI *parent = nullptr);
    void ReapObjects(CControlUI *control);

    // Finding controls.
    CControlUI *FindControl(const QString &name) const;
    CControlUI *FindControl(QPoint pt) const;
    CControlUI *FindSubControlByName(CControlUI *parent, const QString &name) const;
    CControlUI *FindSubControlByPoint(CControlUI *parent, QPoint pt) const;
    CControlUI *FindSubControlByClass(CControlUI *parent, const QString &className,
                                      int index = 0) const;

    // Focus.
    CControlUI *GetFocus() const { return m_focus; }
    void SetFocus(CControlUI *control);
    // Moves the focus to the next (or previous) visible, enabled, keyboard-enabled control.
    bool SetNextTabControl(bool forward = true);

    // Window look.
    QRect GetCaptionRect() const; // scaled
    void SetCaptionRect(const QRect &rc) { m_rcCaption = rc; }
    QMargins GetSizeBox() const;
    void SetSizeBox(const QMargins &box) { m_rcSizeBox = box; }
    QSize GetRoundCorner() const { return m_szRoundCorner; }
    void SetRoundCorner(int cx, int cy);
    QSize GetInitSize() const;
    void SetInitSize(int cx, int cy);
    QSize GetMinInfo() const;
    void SetMinInfo(int cx, int cy);
    int GetOpacity() const { return m_opacity; }
    void SetOpacity(int opacity);
    bool IsLayered() const { return m_layered; }
    void SetLayered(bool layered);

    // DPI: the scale is kept as a percentage, DPI x 100 / 96 rounded.
    void SetDPI(int dpi);
    int GetDPI() const { return m_scale * 96 / 100; }
    int GetScale() const { return m_scale; }
    int ScaleValue(int value) const { return value * m_scale / 100; }

    // The image table. AddImage decodes the bytes under `name`, replacing an image held there;
    // the result is whether they decoded. GetImage also loads skin files on first use.
    bool AddImage(const QString &name, const QByteArray &bytes);
    bool RemoveImage(const QString &name);
    const QPixmap *GetImage(const QString &name);
    // After the process's skin changed: every live manager forgets the images it read from the
    // skin (images given through AddImage stay) and repaints, reading them again from the new
    // skin.
    static void ReloadSkin();
    // Draws a descriptor ("img/a.png" or "file='img/a.png' corner='2,2,2,2' source='..'
    // dest='..' interpolation='NearestNeighbor'") into `rc`; false when it has no image.
    bool DrawImage(QPainter &painter, const QRect &rc, const QString &descriptor);
    // The natural size of a descriptor's image (its source part), scaled; empty when none.
    QSize GetImageSize(const QString &descriptor);

    // Fonts and colours, also read from values files of the skin.
    void AddFont(int id, const QString &family, int size, bool bold, bool underline, bool italic,
                 bool isDefault = false);
    QFont GetFont(int id) const; // scaled; the default font for an unknown id
    QFont GetDefaultFont() const;
    void SetColor(int index, QColor color);
    QColor GetColor(int index) const; // invalid when unset or out of 0-255
    void SetDefaultTextColor(std::uint32_t argb) { m_defaultTextColor = argb; }
    std::uint32_t GetDefaultTextColor() const { return m_defaultTextColor; }
    // Reads <Font id= name= size= bold= underline= italic= default=/> and
    // <Color id= value=/> entries of a skin file; false when it is missing or broken.
    bool LoadValues(const QString &skinPath);

    // Default attributes per control class, from <Default name= value=/>.
    void AddDefaultAttributeList(const QString &className, const QString &attributes);
    QString GetDefaultAttributeList(const QString &className) const;

    // Option groups: selecting one option of a group clears the others of the window.
    void AddOptionGroup(const QString &group, COptionUI *option);
    void RemoveOptionGroup(const QString &group, COptionUI *option);
    std::vector<COptionUI *> GetOptionGroup(const QString &group) const;

    // Control timers.
    bool SetTimer(CControlUI *control, UINT id, int elapse_ms);
    bool KillTimer(CControlUI *control, UINT id);
    void KillTimer(CControlUI *control);

    // Notifiers hear every notification in the order they were added.
    bool AddNotifier(INotifyUI *notifier);
    bool RemoveNotifier(INotifyUI *notifier);
    // Delivers at once, or posted to the GUI thread's event loop when `async`.
    void SendNotify(CControlUI *control, const QString &type, WPARAM wparam = 0, LPARAM lparam = 0,
                    bool async = false);
    void SendNotify(TNotifyUI &msg, bool async = false);

    // Set once each: a second call changes nothing and is false.
    bool SetTextTranslator(ITextTranslator *translator);
    ITextTranslator *GetTextTranslator() const { return m_translator; }
    QString TranslateText(const QString &id) const;
    bool SetBuilderCallback(IDialogBuilderCallback *callback);
    IDialogBuilderCallback *GetBuilderCallback() const { return m_builderCallback; }

    // Turns a window message into control events; true when it consumed it.
    bool MessageHandler(UINT message, WPARAM wparam, LPARAM lparam, LRESULT &result);
    void Paint(QPainter &painter, const QRect &paint);
    void Invalidate();
    void NeedUpdate()
    {
        m_needLayout = true;
        Invalidate();
    }
    // Lays the tree out at the window's client size when something changed; the first call
    // while the window is visible raises "windowinit".
    void LayoutIfNeeded();

private:
    void SetHot(CControlUI *control, QPoint pt);
    void UpdateShape();
    QFont MakeFont(const FontInfo &info) const;

    CWindowWnd *m_window = nullptr;
    CControlUI *m_root = nullptr;
    CControlUI *m_focus = nullptr;
    CControlUI *m_hot = nullptr;
    CControlUI *m_pressed = nullptr;
    QRect m_rcCaption;
    QMargins m_rcSizeBox;
    QSize m_szRoundCorner;
    QSize m_szInit;
    QSize m_szMin;
    int m_opacity = 255;
    bool m_layered = false;
    int m_scale = 100;
    bool m_needLayout = true;
    bool m_windowInitSent = false;
    QHash<QString, QPixmap> m_images;     // given through AddImage
    QHash<QString, QPixmap> m_skinImages; // read from the skin
    QHash<QString, bool> m_missingImages;
    std::map<int, FontInfo> m_fonts;
    int m_defaultFontId = -1;
    std::uint32_t m_defaultTextColor = 0xFF000000;
    QColor m_colors[256];
    QHash<QString, QString> m_defaultAttributes;
    QMap<QString, std::vector<COptionUI *>> m_optionGroups;
    std::vector<INotifyUI *> m_notifiers;
    ITextTranslator *m_translator = nullptr;
    IDialogBuilderCallback *m_builderCallback = nullptr;
    std::shared_ptr<bool> m_alive;
};

} // namespace Tolv_DuiLib
