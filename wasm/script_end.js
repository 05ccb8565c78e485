// The end of every program script (em++'s --extern-post-js), after em++'s
// own, which defines createProgram (and under Node exports it).
return createProgram;
};
var createProgram = programScript();
