// Whether the page is composited: WebKit answers the 3D-transform media query
// only while it composites.
return { composited: matchMedia('(-webkit-transform-3d)').matches };
