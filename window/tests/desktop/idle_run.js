// A start that only shows the page; the window is then left as it is.
return { hasBridge: Boolean(window.__MORV_BRIDGE__) };
