// zdays under node: the process's environment (ZDAYS_CONTENT_DIR...) is the program's.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var k in process.env) ENV[k] = process.env[k];
});
