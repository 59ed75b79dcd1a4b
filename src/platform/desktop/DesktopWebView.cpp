/*
 * Shows web pages in WebKitGTK widgets laid over the stage and decides which addresses they may
 * load. An address from the application goes through loadUrl(), which turns local files into
 * addresses of the program's own scheme; serveOwn() later answers those requests. Each navigation
 * then comes back as a policy decision, where ownLoad_ tells the program's own load from one the
 * page started. The page's own navigations are stopped, announced to listeners and, if nobody
 * cancels, started again as own loads. The host makes the views, shares one context among them and
 * disposes those still alive when it goes.
 */
#include "platform/desktop/DesktopWebView.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/core/Runtime.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/net/AddressResolver.h"
#include "platform/net/UrlCodec.h"
#include "platform/storage/Printable.h"

namespace platform {

namespace {

constexpr const char* kHost = "app";

std::string lowerScheme(const std::string& url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string s = url.substr(0, colon);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ownAddress(const std::filesystem::path& file) {
  std::string out = std::string(DesktopWebViewHost::kScheme) + "://" + kHost;
  for (const auto& part : file.relative_path()) out += "/" + percentEncode(part.string());
  return out;
}

void trace(const std::string& line) {
  if (Runtime* rt = Runtime::currentOrNull()) rt->trace().write("WebView: " + line);
}

// The program's own scheme: files of the package and storage folders, nothing else.
void serveOwn(WebKitURISchemeRequest* request, gpointer data) {
  // Belongs to the scheme's registration in the host's constructor, which also supplies the
  // function that deletes it.
  const auto& resolver = *static_cast<const AddressResolver*>(data);
  const std::string path = percentDecode(webkit_uri_scheme_request_get_path(request));
  // The path is resolved again here, since a page can ask for "guide:" addresses that never went
  // through pageAddress().
  const AddressResolver::Result r = resolver.resolve(path);
  std::string reason = r.reason;
  std::string bytes;
  if (r.kind == AddressResolver::Kind::Local) {
    std::ifstream in(r.path, std::ios::binary);
    if (in)
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    else
      reason = "no such file";
  } else if (reason.empty()) {
    reason = "not a local file";
  }
  // From here on a non-empty reason means refusal, whether the resolver gave it or the file could
  // not be opened.
  if (!reason.empty()) {
    trace("refused " + printable(path) + ": " + reason);
    GError* e = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, reason.c_str());
    webkit_uri_scheme_request_finish_error(request, e);
    g_error_free(e);
    return;
  }
  gboolean uncertain = FALSE;
  gchar* type = g_content_type_guess(r.path.c_str(), reinterpret_cast<const guchar*>(bytes.data()),
                                     bytes.size(), &uncertain);
  gchar* mime = g_content_type_get_mime_type(type);
  const auto size = static_cast<gint64>(bytes.size());
  // The stream gets its own copy, freed with g_free, because WebKit may read it after this
  // function has returned and the local bytes are gone.
  GInputStream* stream =
      g_memory_input_stream_new_from_data(g_memdup2(bytes.data(), bytes.size()), size, g_free);
  webkit_uri_scheme_request_finish(request, stream, size, mime ? mime : "application/octet-stream");
  g_object_unref(stream);
  g_free(mime);
  g_free(type);
}

}  // namespace

struct DesktopWebView::Signals {
  // Answers TRUE for the navigations it decides itself; a response decision is left to WebKit's
  // default with FALSE.
  static gboolean decide(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType type,
                         DesktopWebView* v) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(d));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string url = uri ? uri : "";
    // A redirect counts as part of the load it belongs to, so it is not announced again, but its
    // target must still pass the scheme check below.
    const bool ours = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
                      (v->ownLoad_ || webkit_navigation_action_is_redirect(action));
    // The mark is used up by one decision, so the next navigation counts as the page's own unless
    // it is set again.
    v->ownLoad_ = false;
    if (ours) {
      if (isAllowedScheme(url)) {
        webkit_policy_decision_use(d);
      } else {
        trace("refused " + addressForDisplay(url));
        webkit_policy_decision_ignore(d);
      }
      return TRUE;
    }
    // The page's attempt is dropped first; pageNavigation() starts a fresh load of the same
    // address if the listeners let it.
    webkit_policy_decision_ignore(d);
    v->pageNavigation(url, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION);
    return TRUE;
  }

  static void loadChanged(WebKitWebView* w, WebKitLoadEvent e, DesktopWebView* v) {
    auto self = v->shared_from_this();  // a listener may drop the last other owner
    if (e == WEBKIT_LOAD_STARTED) {
      v->loading_ = true;
    } else if (e == WEBKIT_LOAD_COMMITTED) {
      // From the commit on, the view shows the new address, which after redirects can differ from
      // the one asked for.
      const gchar* uri = webkit_web_view_get_uri(w);
      v->location_ = uri ? uri : "";
      v->dispatchEvent(
          std::make_shared<WebViewLocationEvent>(events::kLocationChange, v->location_, false));
    } else if (e == WEBKIT_LOAD_FINISHED) {
      v->loading_ = false;
      // Taken out of the member before running, so the loop does not depend on a list that other
      // calls can change. With loading_ already false, a script given by a listener runs at once
      // instead of waiting.
      auto scripts = std::move(v->waitingScripts_);
      v->waitingScripts_.clear();
      for (const auto& s : scripts)
        if (!v->disposed_) v->runScript(s);
      if (!v->disposed_) v->dispatch(events::kComplete);
    }
  }

  static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                             DesktopWebView* v) {
    v->loading_ = false;
    // WebKit reports the load as finished after a failure too; clearing the list keeps the waiting
    // scripts from running in a page they were not meant for.
    v->waitingScripts_.clear();
    // A cancelled load and one stopped by a policy decision are ordinary results of stopping and
    // of decide(), so they leave no trace line.
    if (!g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) &&
        !g_error_matches(error, WEBKIT_POLICY_ERROR,
                         WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
      trace("cannot load " + addressForDisplay(uri ? uri : "") + ": " + error->message);
    return FALSE;
  }

  // The overlay asks where its view goes: over the viewport, cut to the stage's picture,
  // its page at the stage's scale.
  static gboolean position(GtkOverlay*, GtkWidget* child, GdkRectangle* at, DesktopWebView* v) {
    // The overlay asks this for each of its children, and each view has its own handler; FALSE
    // passes the question on to the next one.
    if (child != v->view_) return FALSE;
    const Rect r = v->window_.windowRect(v->viewPort());
    at->x = static_cast<int>(r.x);
    at->y = static_cast<int>(r.y);
    // A viewport wholly outside the picture is cut to zero size, so at least one pixel is asked
    // for.
    at->width = static_cast<int>(std::max(1.0, r.width));
    at->height = static_cast<int>(std::max(1.0, r.height));
    WebKitWebView* view = WEBKIT_WEB_VIEW(v->view_);
    // Set only when it differs, so repeated layouts do not make the page lay itself out again. At
    // scale 1.5, 100 page pixels cover 150 window pixels.
    if (webkit_web_view_get_zoom_level(view) != v->window_.scale())
      webkit_web_view_set_zoom_level(view, v->window_.scale());
    return TRUE;
  }

  static gboolean permission(WebKitWebView*, WebKitPermissionRequest* r, gpointer) {
    webkit_permission_request_deny(r);
    return TRUE;
  }

  // Gets no pointer to the view object, so it can still arrive after dispose(). The script's value
  // is not used, only released.
  static void scriptDone(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value) g_object_unref(value);
    if (error) {
      trace(std::string("script failed: ") + error->message);
      g_error_free(error);
    }
  }
};

DesktopWebView::DesktopWebView(DesktopWindow& window, WebKitWebContext* context,
                               const Rect& viewport)
    : window_(window) {
  view_ = webkit_web_view_new_with_context(context);
  // Takes over the floating reference, so view_ stays a valid object until dispose() gives it up,
  // even after the widget is destroyed.
  g_object_ref_sink(view_);
  WebKitSettings* s = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view_));
  webkit_settings_set_allow_file_access_from_file_urls(s, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(s, FALSE);
  webkit_settings_set_enable_developer_extras(s, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(s, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(s, FALSE);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(Signals::decide), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::loadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(Signals::loadFailed), this);
  g_signal_connect(view_, "permission-request", G_CALLBACK(Signals::permission), nullptr);
  // Connected before the widget joins the overlay, so its first layout already finds the handler.
  g_signal_connect(window_.overlay(), "get-child-position", G_CALLBACK(Signals::position), this);
  // The base version only; this class's override would also queue a resize, which adding the
  // widget makes needless.
  WebView::setViewPort(viewport);
  gtk_overlay_add_overlay(GTK_OVERLAY(window_.overlay()), view_);
  gtk_widget_show(view_);
}

DesktopWebView::~DesktopWebView() {
  dispose();
}

// Of the "about:" addresses just the exact "about:blank" passes.
bool DesktopWebView::isAllowedScheme(const std::string& url) {
  const std::string s = lowerScheme(url);
  return s == "http" || s == "https" || s == DesktopWebViewHost::kScheme || url == "about:blank";
}

// Addresses with an allowed scheme come back unchanged; for "guide:" the folder check is made by
// serveOwn() when the request arrives.
std::string DesktopWebView::pageAddress(const std::string& url, std::string& reason) {
  const std::string scheme = lowerScheme(url);
  if (scheme == "http" || scheme == "https" || scheme == DesktopWebViewHost::kScheme) return url;
  const Runtime& rt = Runtime::current();
  const AddressResolver resolver(rt.settings().packageDir, rt.settings().storageDir);
  const AddressResolver::Result r = resolver.resolve(url);
  if (r.kind == AddressResolver::Kind::Local) return ownAddress(r.path);
  reason = r.reason.empty() ? "not a page address" : r.reason;
  return {};
}

void DesktopWebView::loadUrl(const std::string& url) {
  if (disposed_) return;
  std::string script;
  // A script is not a navigation: it leaves ownLoad_ alone and fires no location events of its
  // own. During a load it waits, as the current page is about to be replaced.
  if (scriptOf(url, script)) {
    if (loading_)
      waitingScripts_.push_back(std::move(script));
    else
      runScript(script);
    return;
  }
  std::string reason;
  const std::string address = pageAddress(url, reason);
  if (address.empty()) {
    trace("refused to load " + addressForDisplay(url) + ": " + reason);
    return;
  }
  // Must be set before the load, so that decide() lets it through without announcing it.
  ownLoad_ = true;
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), address.c_str());
}

void DesktopWebView::runScript(const std::string& script) {
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view_), script.c_str(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      Signals::scriptDone, nullptr);
}

bool DesktopWebView::pageNavigation(const std::string& url, bool newWindow) {
  // A listener may release the last other reference to the view; this one keeps it alive until the
  // function ends.
  auto self = shared_from_this();
  if (!dispatchEvent(std::make_shared<WebViewLocationEvent>(events::kLocationChanging, url, true)))
    return false;
  // A listener may also have disposed the view, and then there is no widget left to load into.
  if (disposed_) return false;
  if (!isAllowedScheme(url)) {
    trace("refused " + addressForDisplay(url));
    return false;
  }
  (void)newWindow;  // a new window opens in the view itself
  ownLoad_ = true;
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), url.c_str());
  return true;
}

void DesktopWebView::setViewPort(const Rect& r) {
  WebView::setViewPort(r);
  // The resize makes the overlay ask position() again, which reads the new rectangle.
  if (!disposed_) gtk_widget_queue_resize(view_);
}

void DesktopWebView::dispose() {
  if (disposed_) return;
  // Set first, so a second call made during the teardown returns at once.
  disposed_ = true;
  waitingScripts_.clear();
  // The handlers hold a plain pointer to this object, so they go before stopping and destroying,
  // both of which can emit signals.
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(window_.overlay(), this);
  webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(view_));
  gtk_widget_destroy(view_);
  g_object_unref(view_);
  view_ = nullptr;
}

DesktopWebViewHost::DesktopWebViewHost(DesktopWindow& window) : window_(window) {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  context_ = webkit_web_context_new_with_website_data_manager(data);
  // The context keeps its own reference to the data manager.
  g_object_unref(data);
  const Runtime& rt = Runtime::current();
  webkit_web_context_register_uri_scheme(
      context_, kScheme, serveOwn,
      new AddressResolver(rt.settings().packageDir, rt.settings().storageDir),
      [](gpointer p) { delete static_cast<AddressResolver*>(p); });
}

DesktopWebViewHost::~DesktopWebViewHost() {
  // Callers can hold views longer than the host lives; disposing them here detaches them while the
  // window is still there.
  for (auto& weak : views_)
    if (auto v = weak.lock()) v->dispose();
  g_object_unref(context_);
}

std::shared_ptr<WebView> DesktopWebViewHost::create(const Rect& viewport) {
  auto view = std::make_shared<DesktopWebView>(window_, context_, viewport);
  // The host holds its views weakly, so released ones leave empty entries, which are cleared
  // whenever a new view is made.
  views_.erase(std::remove_if(views_.begin(), views_.end(),
                              [](const std::weak_ptr<DesktopWebView>& w) { return w.expired(); }),
               views_.end());
  views_.push_back(view);
  return view;
}

}  // namespace platform
