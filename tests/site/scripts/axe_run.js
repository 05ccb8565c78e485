// Runs axe-core, injected into the page before, within the elements that
// the CSS selector arguments[0] picks (the whole document where it is null)
// with the rules of the tags arguments[1]; hands back its violations, or
// {error} where it failed.
/* global axe */
const [context, tags, done] = arguments;
// preload: false, since a page from file:// cannot fetch its own
// stylesheets, and the refused attempts would fill the console.
axe.run(context || document, {runOnly: {type: 'tag', values: tags},
  resultTypes: ['violations'], preload: false})
  .then((result) => done(result.violations), (error) => done({error: String(error)}));
