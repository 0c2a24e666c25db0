// Probe of the benchmark: when the page's first script and its module scripts ran.
return window.__probeTimes;
