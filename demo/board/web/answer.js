// The guide listens to navigations whose last segment is "json:" and an escaped call.
function answerGuide(call, args) {
  var body = { call: call };
  if (args !== undefined) body.arguments = args;
  var text = JSON.stringify(body).replace(/ /g, "%20").replace(/"/g, "%22").replace(/\{/g, "%7B")
    .replace(/\}/g, "%7D").replace(/\[/g, "%5B").replace(/\]/g, "%5D");
  window.location.href = window.location.origin + "/json:" + text;
}
