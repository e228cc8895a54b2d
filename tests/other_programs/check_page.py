"""Checks a statistics page as another program reads it: it must parse as XML, hold no script,
and load nothing (no src or href attribute, no url() in its style). Prints the player cells of
the best games' table, one a line."""
import sys
import xml.etree.ElementTree as ElementTree

root = ElementTree.parse(sys.argv[1]).getroot()
if root.tag != "html":
    sys.exit(f"root element {root.tag}")
for element in root.iter():
    tag = element.tag.split("}")[-1]
    if tag in ("script", "link", "img", "iframe", "object"):
        sys.exit(f"a {tag} element")
    for name in element.attrib:
        if name in ("src", "href") or name.startswith("on"):
            sys.exit(f"a {name} attribute on {tag}")
    if tag == "style" and "url(" in (element.text or ""):
        sys.exit("a url() in the style")
if len(root.findall(".//{http://www.w3.org/2000/svg}svg")) < 5:
    sys.exit("fewer charts than expected")
for row in root.iter("tr"):
    cells = row.findall("td")
    if cells:
        sys.stdout.buffer.write(("".join(cells[5].itertext()) + "\n").encode("utf-8"))
