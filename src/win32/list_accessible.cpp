/*
 * Answers a request for the archive list's accessible object with a wrapper around the platform's
 * own. The wrapper speaks for the items, reading their count, text and state from the list view at
 * each call, and passes on to the platform's object what it does not answer itself.
 * AnswerListObjectRequest makes the pair and hands the wrapper to LresultFromObject; after that,
 * reference counting decides how long both live.
 */
#include "win32/list_accessible.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "events/spoken_game.h"
#include "runtime/win32/wide_text.h"

namespace varnholt {
namespace {

// The item's text as the list gives it, whole however long.
std::wstring ItemText(HWND list, int index) {
  // The list view gives the length it copied, not the length it needed, so a full buffer may mean
  // a cut text. With 256 characters, a length of 254 is taken as whole; 255 fills the buffer
  // beside the closing null, and the text is read again with 512.
  std::wstring text(256, L'\0');
  for (;;) {
    LVITEMW item{};
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const auto length = static_cast<size_t>(::SendMessageW(
        list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    if (length + 1 < text.size()) return text.substr(0, length);
    text.resize(text.size() * 2);
  }
}

// The string passes to the client, which frees it. Empty text gives an empty BSTR and not null, so
// null here means that memory ran out.
HRESULT GiveText(const std::wstring& text, BSTR* out) {
  *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The platform's object for the list with the items' names, values, roles and states its own;
// all else is the platform's object's. It asks the list for everything, so that a client that
// keeps it past the list finds no items.
class ListAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to `platform` without adding one; the destructor gives it
  // back.
  ListAccessible(HWND list, IAccessible* platform, std::wstring name)
      : list_(list), platform_(platform), name_(std::move(name)) {}
  ListAccessible(const ListAccessible&) = delete;
  ListAccessible& operator=(const ListAccessible&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    // Other interfaces are refused even where the platform's object has them: a client that got
    // one from there would go round the names and values given here.
    if (id != __uuidof(IUnknown) && id != __uuidof(IDispatch) && id != __uuidof(IAccessible)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because `references_` is gone after the delete.
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return platform_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return platform_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return platform_->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argument) override {
    return platform_->Invoke(member, id, locale, flags, parameters, result, exception, argument);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return platform_->get_accParent(parent);
  }
  // This count is also the range of child ids that Item accepts: with 3 items, 1 to 3.
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    *count = ListView_GetItemCount(list_);
    return S_OK;
  }
  // The items are simple elements, with no object of their own.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
    *child = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // SpokenArchiveLine takes the line in Windows-1252 and gives UTF-8, hence a conversion on each
    // side of it.
    if (const int item = Item(child); item >= 0) {
      return GiveText(WideFromUtf8(SpokenArchiveLine(Windows1252Text(ItemText(list_, item)))),
                      name);
    }
    // Reached for the list itself, and for a child id that names no item.
    return GiveText(name_, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    // The value is the line as the list shows it, so that its figures can be read beside the
    // spoken name.
    if (const int item = Item(child); item >= 0) {
      return GiveText(ItemText(list_, item), value);
    }
    return platform_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return platform_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    // The check comes first, so that `role` is filled in either here or by the platform's object,
    // not by both.
    if (Item(child) < 0) return platform_->get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_LISTITEM;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const int item = Item(child);
    if (item < 0) return platform_->get_accState(child, state);
    const UINT marks = ListView_GetItemState(list_, item, LVIS_SELECTED | LVIS_FOCUSED);
    state->vt = VT_I4;
    state->lVal = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if ((marks & LVIS_SELECTED) != 0) state->lVal |= STATE_SYSTEM_SELECTED;
    // The list view keeps LVIS_FOCUSED on an item while another control has the focus, so the item
    // counts as focused only when the list itself has it. GetFocus knows the calling thread's
    // focus alone, so this must run on the list's thread.
    if ((marks & LVIS_FOCUSED) != 0 && ::GetFocus() == list_) state->lVal |= STATE_SYSTEM_FOCUSED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return platform_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return platform_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return platform_->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return platform_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return platform_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return platform_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override {
    return platform_->accSelect(how, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return platform_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return platform_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return platform_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return platform_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return platform_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return platform_->put_accValue(child, value);
  }

 private:
  // Private, so that the object can end only through Release, which is also when the reference to
  // the platform's object is given back.
  ~ListAccessible() { platform_->Release(); }

  // The index of the item that `child` names (from 1), or -1 for the list itself or no item.
  int Item(const VARIANT& child) const {
    // With 3 items, ids 1 and 3 give the indexes 0 and 2, while 0, the list itself, and 4 give -1.
    // The count is asked for anew each time: once the list is destroyed it is 0, and no id passes.
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > ListView_GetItemCount(list_)) {
      return -1;
    }
    return static_cast<int>(child.lVal) - 1;
  }

  // Starts at 1 for the maker, AnswerListObjectRequest, which releases that reference when it is
  // done.
  LONG references_ = 1;
  HWND list_;
  IAccessible* platform_;
  std::wstring name_;
};

}  // namespace

LRESULT AnswerListObjectRequest(HWND list, WPARAM wparam, LPARAM lparam, std::string_view name) {
  // OBJID_CLIENT is a negative 32-bit number, and in a 64-bit `lparam` its upper half may be
  // filled with ones or zeros. Comparing the low 32 bits fits both.
  if (static_cast<DWORD>(lparam) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
  void* platform = nullptr;
  if (FAILED(::CreateStdAccessibleObject(list, OBJID_CLIENT, __uuidof(IAccessible), &platform))) {
    return 0;
  }
  auto* object = new ListAccessible(list, static_cast<IAccessible*>(platform), WideText(name));
  const LRESULT answer = ::LresultFromObject(__uuidof(IAccessible), wparam, object);
  // LresultFromObject holds a reference of its own for the client when it succeeds. When it fails,
  // this release deletes the wrapper, and the platform's object is released with it.
  object->Release();
  return answer;
}

}  // namespace varnholt
